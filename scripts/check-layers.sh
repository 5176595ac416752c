#!/usr/bin/env bash
# Checks that every #include points down the layers: the executable's side (tools/) over the game
# core over the host over the engine, and within the game, the battle below the screens and the
# HUD. Prints each offending include as file:line and fails when there is one.
# Usage: scripts/check-layers.sh [source root]   (default: this repository)
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

game='app|util|scenes|battle|ui|storage|net'
violations=0

# forbid FOLDER INCLUDED_FOLDERS REASON: FOLDER's sources may not include headers from any of
# INCLUDED_FOLDERS (an alternation such as "ui|scenes").
forbid() {
    local folder=$1 included=$2 reason=$3
    [[ -d $folder ]] || return 0
    local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($included)/"
    local file number text
    while IFS=: read -r file number text; do
        printf '%s:%s: %s: %s\n' "$file" "$number" "$reason" "$text"
        violations=$((violations + 1))
    done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "$pattern" "$folder" | sort -t: -k1,1 -k2,2n || true)
}

forbid engine "host|tools|$game" "the engine includes a header from above it (host, game or shell)"
forbid host "tools|$game" "the host includes a header from above it (game or shell)"
for folder in ${game//|/ }; do
    forbid "$folder" tools "the game core includes the executable's side"
done
forbid battle 'ui|scenes' "the battle includes a screen or HUD header"

if ((violations > 0)); then
    echo "layer check: $violations include(s) point up the layers" >&2
    exit 1
fi
echo "layer check: every include points down the layers"
