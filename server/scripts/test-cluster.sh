#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server's tests: made in a temporary directory, run as
# the postgres system user, listening on a free loopback port only, with trust for local
# connections (nothing else can reach it).
#
#   eval "$(server/scripts/test-cluster.sh start)"   # exports HEARTHWARD_TEST_POSTGRES_URL and
#                                                    # HEARTHWARD_TEST_CLUSTER_DIR
#   server/scripts/test-cluster.sh stop "$HEARTHWARD_TEST_CLUSTER_DIR"
set -euo pipefail

. "$(dirname "$0")/postgres-tools.sh"

# The server package from Debian; only its programs are used, never a system cluster.
install_postgres() {
    [ -n "$(postgres_bin)" ] && return 0
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update >&2
    "${sudo_cmd[@]}" apt-get install -y postgresql >&2
}

start() {
    local bin dir port
    install_postgres
    bin=$(postgres_bin)
    dir=$(mktemp -d "${TMPDIR:-/tmp}/hearthward-pg-XXXXXX")
    chmod 0755 "$dir"
    chown postgres: "$dir" 2>/dev/null || sudo chown postgres: "$dir"
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 20000))
        port_in_use "$port" || break
    done
    as_postgres "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --no-sync \
        >"$dir/initdb.log" 2>&1
    # The cluster is thrown away afterwards, so durability of its own files does not matter.
    as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=400 -c fsync=off" \
        start >/dev/null
    echo "export HEARTHWARD_TEST_CLUSTER_DIR='$dir'"
    echo "export HEARTHWARD_TEST_POSTGRES_URL='postgresql://postgres@127.0.0.1:$port/postgres'"
}

stop() {
    local dir=$1
    [ -n "$dir" ] && [ -d "$dir/data" ] || return 0
    as_postgres "$(postgres_bin)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}

case "${1:-}" in
    start) start ;;
    stop) stop "${2:-}" ;;
    *)
        echo "usage: $0 start | stop DIR" >&2
        exit 2
        ;;
esac
