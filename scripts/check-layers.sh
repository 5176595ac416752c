#!/usr/bin/env bash
# Checks that every #include points down the layers: the executable's side (tools/) over the game
# core over the host over the engine, the server beside them sharing a few header-only pieces, and
# within the game core one total order of its folders, lowest first:
#   util     constants, text, numbers, the singleton template: the ground floor
#   storage  the content records, the database and the player's settings and progress
#   net      the web API client, which stores what it fetches
#   battle   the battle's rules, its layers and its sounds
#   ui       the HUD and the screens over the battle, which reach the scenes through seams
#   scenes   the game's scenes
#   app      the application that starts them, the replays and the launch
# A folder may include its own headers and those of the folders below it. Prints each offending
# include as file:line and fails when there is one.
# Usage: scripts/check-layers.sh [source root]   (default: this repository)
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The game core's folders in their order, lowest first.
game='util|storage|net|battle|ui|scenes|app'
violations=0

# The headers the server may include from the game and the engine: the plain content records and
# their tables, the percent codec and the UTF-8 check, all header-only.
server_allowed='storage/(RecordTable|ContentTables|PageInfo|LevelInfo|TowerInfo|MonsterInfo|LevelMonster)\.h|engine/core/(Fnv1a|PercentCodec|Utf8)\.h'

# forbid FOLDER INCLUDED_FOLDERS REASON [ALLOWED]: FOLDER's sources may not include headers from
# any of INCLUDED_FOLDERS (an alternation such as "ui|scenes"), except those ALLOWED matches.
forbid() {
    local folder=$1 included=$2 reason=$3 allowed=${4:-}
    [[ -d $folder ]] || return 0
    local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($included)/"
    local file number text
    while IFS=: read -r file number text; do
        if [[ -n $allowed && $text =~ [\"\<]($allowed)[\"\>] ]]; then
            continue
        fi
        printf '%s:%s: %s: %s\n' "$file" "$number" "$reason" "$text"
        violations=$((violations + 1))
    done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "$pattern" "$folder" | sort -t: -k1,1 -k2,2n || true)
}

forbid engine "host|tools|$game" "the engine includes a header from above it (host, game or shell)"
forbid host "tools|$game" "the host includes a header from above it (game or shell)"
forbid server "engine|host|tools|$game" "the server includes game or engine code beyond its shared headers" \
    "$server_allowed"
for folder in ${game//|/ }; do
    forbid "$folder" tools "the game core includes the executable's side"
done
# Each game folder against every folder above it in the order.
read -ra order <<<"${game//|/ }"
for ((low = 0; low < ${#order[@]} - 1; ++low)); do
    above=$(IFS='|'; echo "${order[*]:low+1}")
    forbid "${order[low]}" "$above" "${order[low]} includes a header from above it ($above)"
done

if ((violations > 0)); then
    echo "layer check: $violations include(s) point up the layers" >&2
    exit 1
fi
echo "layer check: every include points down the layers"
