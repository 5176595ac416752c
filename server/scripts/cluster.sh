#!/usr/bin/env bash
# A whole back end on loopback, as it is deployed behind a load balancer: a throw-away PostgreSQL
# cluster (test-cluster.sh), several hearthward-server processes on it and HAProxy in front of
# them, checking each server's /health and passing the client's address in X-Forwarded-For, which
# the servers trust from 127.0.0.1 only. Every port is a free one.
#
#   eval "$(server/scripts/cluster.sh start)"    # exports the HEARTHWARD_CLUSTER_* variables below
#   server/scripts/cluster.sh status "$HEARTHWARD_CLUSTER_DIR"
#   server/scripts/cluster.sh restart-server "$HEARTHWARD_CLUSTER_DIR" N   # N from 1; prints pid
#   server/scripts/cluster.sh stop-database|start-database|restart-database "$HEARTHWARD_CLUSTER_DIR"
#   server/scripts/cluster.sh stop "$HEARTHWARD_CLUSTER_DIR"
#
# Settings for start, from the environment:
#   HEARTHWARD_SERVER_BINARY       the server (default: hearthward-server on PATH, else the build's)
#   HEARTHWARD_CLUSTER_SERVERS     how many servers (3)
#   HEARTHWARD_CLUSTER_CPUS        one taskset CPU list per server, separated by spaces ("0-1 2-3")
#   HEARTHWARD_CLUSTER_PROXY_CPUS  a taskset CPU list for HAProxy
#   HEARTHWARD_CLUSTER_SERVER_ARGS more options for every server ("--rate-limit 0 --quiet")
#   HEARTHWARD_CLUSTER_DB_CONNECTIONS  --db-connections of each server (24)
set -Eeuo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/postgres-tools.sh"

# A port nothing listens on and that no earlier pick of this run took, below the range the
# system hands out to outgoing connections, so that a server restarted later finds it free.
free_port() {
    local port low
    low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
    for _ in $(seq 1 100); do
        port=$((10000 + RANDOM % (low - 10000)))
        if ! port_in_use "$port" && ! grep -qx "$port" "$dir/ports" 2>/dev/null; then
            echo "$port" >>"$dir/ports"
            echo "$port"
            return 0
        fi
    done
    echo "cluster.sh: no free port found" >&2
    return 1
}

server_binary() {
    if [ -n "${HEARTHWARD_SERVER_BINARY:-}" ]; then
        echo "$HEARTHWARD_SERVER_BINARY"
    elif command -v hearthward-server >/dev/null 2>&1; then
        command -v hearthward-server
    else
        echo "$here/../../build/test/server/hearthward-server"
    fi
}

haproxy_binary() {
    command -v haproxy 2>/dev/null || echo /usr/sbin/haproxy
}

# Waits until the log says the process serves (more often than the `seen` times of earlier runs
# of it), or it died; at most about 30 s on a loaded machine.
wait_for_line() {
    local log=$1 pattern=$2 pid=$3 seen=$4
    for _ in $(seq 1 300); do
        [ "$(grep -c "$pattern" "$log" 2>/dev/null)" -gt "$seen" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "cluster.sh: $log never said '$pattern':" >&2
    tail -n 20 "$log" >&2 || true
    return 1
}

# Starts server N of the cluster in $dir on its own port, as a process group of its own so that a
# kill reaches it and nothing else.
launch_server() {
    local n=$1 cpus port binary pid seen
    port=$(cat "$dir/server-$n.port")
    seen=$(grep -c "serving .*:$port" "$dir/server-$n.log" 2>/dev/null || true)
    cpus=$(cat "$dir/server-$n.cpus" 2>/dev/null || true)
    binary=$(cat "$dir/server-binary")
    local command=("$binary" serve --host 127.0.0.1 --port "$port" --database "$(cat "$dir/database-url")"
        --db-connections "$(cat "$dir/db-connections")" --trusted-proxy 127.0.0.1)
    # Word splitting of the extra options is what the caller asks for.
    # shellcheck disable=SC2206
    command+=($(cat "$dir/server-args"))
    if [ -n "$cpus" ]; then
        command=(taskset -c "$cpus" "${command[@]}")
    fi
    setsid "${command[@]}" >>"$dir/server-$n.log" 2>&1 </dev/null &
    pid=$!
    echo "$pid" >"$dir/server-$n.pid"
    wait_for_line "$dir/server-$n.log" "serving .*:$port" "$pid" "${seen:-0}"
    echo "$pid"
}

write_proxy_config() {
    local servers=$1 proxy_port=$2
    {
        cat <<EOF
global
    maxconn 4096
    log stderr format short local0 warning

defaults
    mode http
    log global
    option httplog
    # The servers name the client from this header; they trust it from this proxy only.
    option forwardfor
    # A request the server never took (refused, reset before an answer) goes to another one.
    retries 2
    option redispatch 1
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    timeout http-keep-alive 5s

frontend api
    bind 127.0.0.1:$proxy_port
    default_backend servers

backend servers
    balance roundrobin
    option httpchk GET /health
    http-check expect status 200
    default-server inter 500ms fall 2 rise 1 maxconn 512
EOF
        for n in $(seq 1 "$servers"); do
            echo "    server s$n 127.0.0.1:$(cat "$dir/server-$n.port") check"
        done
    } >"$dir/haproxy.cfg"
}

launch_proxy() {
    local cpus command pid
    cpus=$(cat "$dir/proxy.cpus" 2>/dev/null || true)
    command=("$(haproxy_binary)" -db -f "$dir/haproxy.cfg")
    if [ -n "$cpus" ]; then
        command=(taskset -c "$cpus" "${command[@]}")
    fi
    "$(haproxy_binary)" -c -q -f "$dir/haproxy.cfg" >&2
    setsid "${command[@]}" >>"$dir/haproxy.log" 2>&1 </dev/null &
    pid=$!
    echo "$pid" >"$dir/proxy.pid"
    for _ in $(seq 1 100); do
        port_in_use "$(cat "$dir/proxy.port")" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "cluster.sh: HAProxy did not start:" >&2
    tail -n 20 "$dir/haproxy.log" >&2 || true
    return 1
}

print_exports() {
    local servers pids="" ports=""
    servers=$(cat "$dir/servers")
    for n in $(seq 1 "$servers"); do
        pids+="${pids:+ }$(cat "$dir/server-$n.pid")"
        ports+="${ports:+ }$(cat "$dir/server-$n.port")"
    done
    echo "export HEARTHWARD_CLUSTER_DIR='$dir'"
    echo "export HEARTHWARD_CLUSTER_URL='http://127.0.0.1:$(cat "$dir/proxy.port")'"
    echo "export HEARTHWARD_CLUSTER_DATABASE_URL='$(cat "$dir/database-url")'"
    echo "export HEARTHWARD_CLUSTER_SERVER_PORTS='$ports'"
    echo "export HEARTHWARD_CLUSTER_SERVER_PIDS='$pids'"
    echo "export HEARTHWARD_CLUSTER_PROXY_PID='$(cat "$dir/proxy.pid")'"
}

start() {
    local servers=${HEARTHWARD_CLUSTER_SERVERS:-3} pg cpus=() n
    dir=$(mktemp -d "${TMPDIR:-/tmp}/hearthward-cluster-XXXXXX")
    # Whatever fails from here on leaves nothing running.
    echo "$servers" >"$dir/servers"
    trap 'stop "$dir" >/dev/null 2>&1 || true' ERR
    pg=$("$here/test-cluster.sh" start)
    eval "$pg"
    echo "$HEARTHWARD_TEST_CLUSTER_DIR" >"$dir/database-dir"
    echo "$HEARTHWARD_TEST_POSTGRES_URL" >"$dir/database-url"
    server_binary >"$dir/server-binary"
    echo "${HEARTHWARD_CLUSTER_SERVER_ARGS:-}" >"$dir/server-args"
    echo "${HEARTHWARD_CLUSTER_DB_CONNECTIONS:-24}" >"$dir/db-connections"
    read -r -a cpus <<<"${HEARTHWARD_CLUSTER_CPUS:-}"
    for n in $(seq 1 "$servers"); do
        free_port >"$dir/server-$n.port"
        if [ ${#cpus[@]} -ge "$n" ]; then
            echo "${cpus[$((n - 1))]}" >"$dir/server-$n.cpus"
        fi
    done
    if [ -n "${HEARTHWARD_CLUSTER_PROXY_CPUS:-}" ]; then
        echo "$HEARTHWARD_CLUSTER_PROXY_CPUS" >"$dir/proxy.cpus"
    fi
    free_port >"$dir/proxy.port"
    # One server first makes and seeds the store, so the others start on a ready one.
    for n in $(seq 1 "$servers"); do
        launch_server "$n" >/dev/null
    done
    write_proxy_config "$servers" "$(cat "$dir/proxy.port")"
    launch_proxy
    trap - ERR
    print_exports
}

end_process() {
    local pid_file=$1 pid
    [ -f "$pid_file" ] || return 0
    pid=$(cat "$pid_file")
    rm -f "$pid_file"
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

stop() {
    dir=$1
    [ -n "$dir" ] && [ -f "$dir/servers" ] || return 0
    end_process "$dir/proxy.pid"
    for n in $(seq 1 "$(cat "$dir/servers")"); do
        end_process "$dir/server-$n.pid"
    done
    "$here/test-cluster.sh" stop "$(cat "$dir/database-dir" 2>/dev/null)"
    rm -rf "$dir"
}

status() {
    dir=$1
    local n pid state
    [ -f "$dir/servers" ] || {
        echo "cluster.sh: no cluster in $dir" >&2
        return 1
    }
    print_exports
    for n in $(seq 1 "$(cat "$dir/servers")"); do
        pid=$(cat "$dir/server-$n.pid" 2>/dev/null || echo none)
        state=down
        kill -0 "$pid" 2>/dev/null && state=running
        echo "# server $n: port $(cat "$dir/server-$n.port"), pid $pid, $state"
    done
}

# Server N again on its own port, after a crash or a kill; an old one still running is stopped.
restart_server() {
    dir=$1
    local n=$2
    [ -f "$dir/server-$n.port" ] || {
        echo "cluster.sh: no server $n in $dir" >&2
        return 1
    }
    end_process "$dir/server-$n.pid"
    launch_server "$n"
}

# A fast stop: the sessions of every server end, as when an operator restarts the database.
stop_database() {
    dir=$1
    as_postgres "$(postgres_bin)/pg_ctl" -D "$(cat "$dir/database-dir")/data" -m fast -w stop \
        >/dev/null
}

# The database again with the settings test-cluster.sh gave it.
start_database() {
    dir=$1
    local pg port
    pg=$(cat "$dir/database-dir")
    port=$(sed -e 's|.*:\([0-9]*\)/.*|\1|' "$dir/database-url")
    as_postgres "$(postgres_bin)/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $pg -c max_connections=400 -c fsync=off" \
        start >/dev/null
}

case "${1:-}" in
    start) start ;;
    stop) stop "${2:-}" ;;
    status) status "${2:-}" ;;
    restart-server) restart_server "${2:-}" "${3:-}" ;;
    stop-database) stop_database "${2:-}" ;;
    start-database) start_database "${2:-}" ;;
    restart-database) stop_database "${2:-}" && start_database "${2:-}" ;;
    *)
        echo "usage: $0 start | status DIR | restart-server DIR N |" \
            "stop-database|start-database|restart-database DIR | stop DIR" >&2
        exit 2
        ;;
esac
