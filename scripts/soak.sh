#!/usr/bin/env bash
# Plays battles in the game's window for a given time and watches its memory: the game runs under
# Xvfb, a player made of xdotool clicks and keys plays it through the window's own input path
# (tips answered, arrow towers built on the spots, the revive offer declined, "Try again" or the
# next level taken on the result screens), the resident memory is sampled every minute, and the
# engine's counts of live nodes, textures, frames and listeners are logged by the game as every
# battle starts and after every level (a restart or the next level), HEARTHWARD_ENGINE_COUNTS.
#
#   scripts/soak.sh [--minutes N] [--level N] [--speed 1|2|3] [--out DIR]
#
# Writes into DIR (default build/soak): screens/ (a picture of the window every 10 minutes,
# ImageMagick's import), game.log, memory.csv (minute, resident kB, levels ended so
# far), counts.csv (entry, moment, page, level then loaded, nodes, textures, frames, listeners),
# after-level.csv (its rows taken after a level), memory.png and counts.png (gnuplot), summary.txt.
# The files are rewritten as the soak goes, so a soak still running can be read.
# Uses build/release/hearthward and its res/ unless HEARTHWARD_BIN and HEARTHWARD_RES say
# otherwise. Needs Xvfb, xdotool and gnuplot (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=120
level=2
speed=3
out=build/soak
while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) minutes="$2"; shift 2 ;;
        --level) level="$2"; shift 2 ;;
        --speed) speed="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        *) echo "soak: unknown argument $1" >&2; exit 2 ;;
    esac
done
bin="${HEARTHWARD_BIN:-build/release/hearthward}"
res="${HEARTHWARD_RES:-$(dirname "$bin")/res}"
[ -x "$bin" ] || { echo "soak: no game at $bin (build it first)" >&2; exit 1; }
# The game reads its files from paths it is given, whatever its working directory.
bin="$(realpath "$bin")"
res="$(realpath "$res")"
mkdir -p "$out"
data_dir="$(mktemp -d)"

display=
for number in $(seq 90 140); do
    if [ ! -e "/tmp/.X$number-lock" ]; then
        display=":$number"
        break
    fi
done
[ -n "$display" ] || { echo "soak: no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
game_pid=
stop_game() {
    [ -n "$game_pid" ] || return 0
    kill "$game_pid" 2>/dev/null || true
    for _ in $(seq 20); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -9 "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}
cleanup() {
    stop_game
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$data_dir"
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

HEARTHWARD_ENGINE_COUNTS=1 "$bin" --res "$res" --data-dir "$data_dir" --level "$level" \
    --speed "$speed" --video skip >"$out/game.log" 2>&1 &
game_pid=$!
sleep 3

resident_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || echo 0
}

# Screen points of the 1024x768 window: the tips' and the result screens' buttons, the revive
# offer's close button, and the building spots of the first four levels (a tap beside a spot
# opens nothing, and the key builds only in an open build menu). Level 1's guide waits for its own
# spot; from level 2 on the battles need no guidance. No spot lies on the victory screen's share
# button, whose panel would cover the result screen's buttons.
tip_ok="511 537"
# The OK of a notice over the revive offer (a video the run skips leaves one); between the
# buttons of the result screens, so a tap there when no notice is up presses nothing.
notice_ok="511 475"
revive_close="773 202"
result_right="632 505"
spots=("218 88" "301 337" "469 337" "722 337" "385 588" "553 670" "133 670" "385 750"
    "385 170" "637 170" "889 170" "469 420" "722 505" "301 590" "637 750"
    "301 210" "469 210" "637 210" "805 210" "973 293" "217 462" "385 462" "553 462" "721 462"
    "721 715"
    "469 168" "301 252" "721 252" "469 336" "469 504" "553 504" "217 588" "805 588" "721 672")

tap() {
    # shellcheck disable=SC2086
    xdotool mousemove $1 click 1 2>/dev/null || true
}

play_round() {
    tap "$notice_ok"
    sleep 0.3
    tap "$tip_ok"
    sleep 0.5
    local spot="${spots[$((RANDOM % ${#spots[@]}))]}"
    tap "$spot"
    sleep 0.3
    xdotool key 1 2>/dev/null || true
    sleep 0.5
    tap "$revive_close"
    sleep 0.5
    tap "$result_right"
    sleep 0.5
}

levels_ended() {
    grep -c 'engine counts (after a level)' "$out/game.log" 2>/dev/null || true
}

write_counts() {
    echo "entry,moment,page,level,nodes,textures,frames,listeners" >"$out/counts.csv"
    sed -n 's/.*engine counts (\([a-z ]*\)) page \([0-9-]*\) level \([0-9-]*\): nodes \([0-9]*\) textures \([0-9]*\) frames \([0-9]*\) listeners \([0-9]*\).*/\1,\2,\3,\4,\5,\6,\7/p' \
        "$out/game.log" | awk '{ print NR "," $0 }' >>"$out/counts.csv"
    {
        echo "entry,moment,page,level,nodes,textures,frames,listeners"
        grep ',after a level,' "$out/counts.csv" || true
    } >"$out/after-level.csv"
}

plot() {
    gnuplot <<EOF || true
set datafile separator ","
set terminal png size 900,500
set output "$out/memory.png"
set title "Resident memory of the window, playing"
set xlabel "minute"
set ylabel "MiB"
set y2label "levels ended"
set y2tics
plot "$out/memory.csv" using 1:(\$2/1024) skip 1 with linespoints title "resident MiB", \
     "" using 1:3 skip 1 axes x1y2 with lines title "levels ended"
set output "$out/counts.png"
set title "Engine counts after each level (restart or next level)"
set xlabel "level ended"
set ylabel "count"
unset y2label
unset y2tics
plot "$out/after-level.csv" using 0:5 skip 1 with lines title "nodes", \
     "" using 0:6 skip 1 with lines title "textures", \
     "" using 0:7 skip 1 with lines title "frames", \
     "" using 0:8 skip 1 with lines title "listeners"
EOF
}

screenshot() {
    mkdir -p "$out/screens"
    import -display "$display" -window root "$out/screens/minute-$1.png" 2>/dev/null || true
}

# A screen the player above does not know (one it was never taught) would hold the soak for
# good: when no level has ended for 20 minutes, Escape closes the topmost screen.
last_levels=-1
quiet_checks=0
unstick() {
    local levels
    levels=$(levels_ended)
    if [ "$levels" = "$last_levels" ]; then
        quiet_checks=$((quiet_checks + 1))
    else
        quiet_checks=0
        last_levels=$levels
    fi
    if [ "$quiet_checks" -ge 2 ]; then
        echo "minute $minute: no level ended for 20 minutes, Escape pressed" >>"$out/unstuck.log"
        xdotool key Escape 2>/dev/null || true
        quiet_checks=0
    fi
}

echo "minute,resident_kb,levels_ended" >"$out/memory.csv"
start=$(date +%s)
end=$((start + minutes * 60))
next_sample=$start
minute=0
while [ "$(date +%s)" -lt "$end" ]; do
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "soak: the game exited early" >&2
        break
    fi
    if [ "$(date +%s)" -ge "$next_sample" ]; then
        echo "$minute,$(resident_kb),$(levels_ended)" >>"$out/memory.csv"
        minute=$((minute + 1))
        next_sample=$((start + minute * 60))
        if [ $((minute % 10)) -eq 0 ]; then
            write_counts
            plot
            screenshot "$minute"
            unstick
        fi
    fi
    play_round
done
echo "$minute,$(resident_kb),$(levels_ended)" >>"$out/memory.csv"
stop_game
write_counts
plot

{
    echo "minutes played: $minute"
    echo "battles started: $(grep -c ',battle start,' "$out/counts.csv" || true)"
    echo "levels ended (restart or next level): $(($(wc -l <"$out/after-level.csv") - 1))"
    echo "resident kB after the first minute and at the end: $(sed -n 3p "$out/memory.csv" | cut -d, -f2) $(tail -1 "$out/memory.csv" | cut -d, -f2)"
    echo "resident kB at the first sample after the first level ended, the highest after it and at the end: $(awk -F, 'NR > 1 && $3 > 0 { if (!first) first = $2; if ($2 > high) high = $2; last = $2 } END { print first, high, last }' "$out/memory.csv")"
    echo "resident kB lowest and highest from the second minute on: $(tail -n +3 "$out/memory.csv" | cut -d, -f2 | sort -n | sed -n '1p;$p' | tr '\n' ' ')"
    echo "counts after the first and the last level ended:"
    sed -n 2p "$out/after-level.csv"
    tail -1 "$out/after-level.csv"
    echo "distinct counts after a level, by the level then loaded (entries, page, level, nodes, textures, frames, listeners):"
    tail -n +2 "$out/after-level.csv" | cut -d, -f3-8 | sort | uniq -c
} | tee "$out/summary.txt"
