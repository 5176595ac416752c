#!/usr/bin/env bash
# Installs what is needed, builds the game and runs it; arguments go to the game (see --help).
# When the game talks to the local web API (the default) and nothing answers there, the bundled
# server is started on 127.0.0.1:8787 with its SQLite file in the data directory, and stopped
# when the game exits. HEARTHWARD_JOBS sets how many compiler jobs the build runs (default: one
# per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
jobs="${HEARTHWARD_JOBS:-$(nproc)}"
case "$jobs" in
    '' | *[!0-9]* | 0) echo "play: HEARTHWARD_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;;
esac
cmake --build build/release -j "$jobs" --target hearthward hearthward-server

api_host=127.0.0.1
api_port=8787
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/hearthward"
own_api=1
[ -n "${HEARTHWARD_API_URL:-}" ] && [ "$HEARTHWARD_API_URL" != "http://$api_host:$api_port" ] && own_api=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[$i]}" in
        --data-dir) data_dir="${args[$((i + 1))]:-$data_dir}" ;;
        --api) [ "${args[$((i + 1))]:-}" != "http://$api_host:$api_port" ] && own_api=0 ;;
    esac
done

answers() {
    (exec 3<>"/dev/tcp/$api_host/$api_port") 2>/dev/null
}

server_pid=
stop_server() {
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}

if [ "$own_api" = 1 ] && ! answers; then
    mkdir -p "$data_dir"
    build/release/server/hearthward-server serve --host "$api_host" --port "$api_port" \
        --database "$data_dir/server.db" --quiet >>"$data_dir/server.log" 2>&1 &
    server_pid=$!
    trap stop_server EXIT
    for _ in $(seq 1 100); do
        answers && break
        kill -0 "$server_pid" 2>/dev/null || { echo "play: the web API server did not start; see $data_dir/server.log" >&2; server_pid=; break; }
        sleep 0.05
    done
fi

status=0
build/release/hearthward "$@" || status=$?
exit "$status"
