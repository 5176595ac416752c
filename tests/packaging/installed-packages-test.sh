#!/usr/bin/env bash
# The Debian packages checked as the ecosystem's tools check them (lintian, the desktop file, the
# AppStream file, the systemd unit), then unpacked into a scratch root and run from there as a
# user would: the server from its unit's command line and settings file, the game headless with
# an empty data directory against it, reaching the main menu and downloading from the server.
# Usage: tests/packaging/installed-packages-test.sh [PACKAGE_DIR]   (default build/packages)
set -euo pipefail

packages=$(cd "${1:-build/packages}" && pwd)
game_deb=$(ls "$packages"/hearthward_*.deb)
server_deb=$(ls "$packages"/hearthward-server_*.deb)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/hearthward-installed-XXXXXX")
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "== lintian"
# Errors fail; warnings are shown.
lintian --fail-on error "$game_deb" "$server_deb" ||
    fail "lintian reports errors"

root="$scratch/root"
mkdir -p "$root"
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
# The game's font is a link to the CJK font of the package it depends on, which this system has.
mkdir -p "$root/usr/share"
ln -s /usr/share/fonts "$root/usr/share/fonts"

echo "== desktop file, AppStream file, systemd unit"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli"
unit="$root/lib/systemd/system/hearthward-server.service"
# The unit as installed, its program looked up in the scratch root: any complaint fails.
mkdir -p "$scratch/unit"
sed "s|/usr/sbin/|$root/usr/sbin/|g" "$unit" >"$scratch/unit/hearthward-server.service"
verify=$(MANPATH="$root/usr/share/man" systemd-analyze verify \
    "$scratch/unit/hearthward-server.service" 2>&1) || fail "systemd-analyze verify: $verify"
[ -z "$verify" ] || fail "systemd-analyze verify: $verify"
grep -q "^Exec=/usr/games/hearthward$" "$desktop" || fail "the desktop file does not start the game"
[ -x "$root/usr/games/hearthward" ] || fail "no /usr/games/hearthward"

echo "== the server from its unit's command line"
state="$scratch/var/lib/hearthward"
mkdir -p "$state"
settings="$scratch/hearthward-server.env"
sed -e "s|^HEARTHWARD_PORT=.*|HEARTHWARD_PORT=0|" \
    -e "s|^HEARTHWARD_DATABASE_URL=.*|HEARTHWARD_DATABASE_URL=$state/server.db|" \
    "$root/etc/default/hearthward-server" >"$settings"
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
exec_start=${exec_start//\/usr\/sbin\//$root/usr/sbin/}
(
    cd "$state"
    set -a
    # shellcheck disable=SC1090
    . "$settings"
    set +a
    # systemd's ${VAR} and $VAR expand as the shell's do for these plain values.
    eval "exec $exec_start"
) >"$scratch/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 200); do
    port=$(sed -n 's|^serving .* on http://127.0.0.1:\([0-9]*\)$|\1|p' "$scratch/server.log")
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$port" ]; then
    cat "$scratch/server.log" >&2
    fail "the unpacked server did not start"
    exit 1
fi
health=$(curl -sS --max-time 10 "http://127.0.0.1:$port/health") || true
[[ $health == *'"status":"ok"'* ]] || fail "/health answered: $health"

echo "== the game, installed, with an empty data directory"
data="$scratch/home/.local/share/hearthward"
status=0
output=$(env -u HEARTHWARD_API_URL HOME="$scratch/home" XDG_DATA_HOME= \
    "$root/usr/games/hearthward" --headless --seconds 2 --api "http://127.0.0.1:$port" 2>&1) ||
    status=$?
[ "$status" -eq 0 ] || fail "the game exited with $status: $output"
for sign in "not found" "no shipped game.db" "no such table" "cannot find"; do
    [[ $output != *"$sign"* ]] || fail "the game's resources were not all found ('$sign'): $output"
done
[ -s "$data/game.db" ] || fail "the game did not install its database into $data"

# A headless run steps its frames as fast as it can, so two seconds of game time may end before
# the answers come. A long run is watched until the main menu's version check and the launch's
# base-data download have been answered, then stopped.
env -u HEARTHWARD_API_URL HOME="$scratch/home" XDG_DATA_HOME= \
    "$root/usr/games/hearthward" --headless --seconds 100000 --api "http://127.0.0.1:$port" \
    >"$scratch/game.log" 2>&1 &
game_pid=$!
downloaded=0
for _ in $(seq 1 600); do
    if grep -q " GET /tfbasedata/ 200 " "$scratch/server.log" &&
        grep -q " GET /version/check/ 200 " "$scratch/server.log"; then
        downloaded=1
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
[ "$downloaded" = 1 ] ||
    fail "the main menu did not download from the server: $(cat "$scratch/server.log")"

echo "== the game without its installed resources"
mv "$root/usr/share/games/hearthward" "$scratch/moved-resources"
status=0
output=$(HOME="$scratch/home" "$root/usr/games/hearthward" --headless --seconds 0 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "without its resources the game exited with $status"
[[ $output == *"cannot find the game's resources"* ]] || fail "no word of the missing resources: $output"

if ((failures > 0)); then
    echo "installed packages: $failures failure(s)" >&2
    exit 1
fi
echo "installed packages: lintian clean of errors, files valid, the unpacked server and game run"
