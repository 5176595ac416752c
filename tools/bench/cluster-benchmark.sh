#!/usr/bin/env bash
# The back end scaled out: leaderboard reads with wrk from one server directly (N cores) and from
# three servers through HAProxy (3N cores), all on the cluster of server/scripts/cluster.sh; then
# a fresh client's download, through the proxy, after 5 imports of content with 60,000 wave rows
# that change every row each time.
#
#   tools/bench/cluster-benchmark.sh [N]     # N cores per server (default 2)
#
# CPUs by taskset: server k gets CPUs (k-1)N .. kN-1, HAProxy the 2 after them, wrk the
# HEARTHWARD_BENCH_WRK_CORES (4) after those, PostgreSQL the rest. Further settings from the
# environment: HEARTHWARD_SERVER_BINARY (default the build's), HEARTHWARD_BENCH_SECONDS (wrk's
# run, default 10), HEARTHWARD_BENCH_CONNECTIONS (wrk's connections, default 64). It needs wrk (Debian's package) and what cluster.sh needs.
set -Eeuo pipefail
cd "$(dirname "$0")/../.."

per_server=${1:-2}
seconds=${HEARTHWARD_BENCH_SECONDS:-10}
connections=${HEARTHWARD_BENCH_CONNECTIONS:-64}
wrk_cores=${HEARTHWARD_BENCH_WRK_CORES:-4}
board_entries=1000
wave_rows=60000
imports=5
command -v wrk >/dev/null || {
    echo "cluster-benchmark.sh: needs wrk (apt-get install wrk)" >&2
    exit 2
}

cores=$(nproc)
needed=$((3 * per_server + 2 + wrk_cores + 1))
if [ "$cores" -lt "$needed" ]; then
    echo "cluster-benchmark.sh: $per_server cores a server needs $needed CPUs, this machine has $cores" >&2
    exit 2
fi
range() { echo "$1-$(($1 + $2 - 1))"; }
server_cpus="$(range 0 "$per_server") $(range "$per_server" "$per_server") $(range $((2 * per_server)) "$per_server")"
proxy_cpus=$(range $((3 * per_server)) 2)
wrk_cpus=$(range $((3 * per_server + 2)) "$wrk_cores")
postgres_cpus=$(range $((3 * per_server + 2 + wrk_cores)) $((cores - 3 * per_server - 2 - wrk_cores)))

work=$(mktemp -d "${TMPDIR:-/tmp}/hearthward-cluster-bench-XXXXXX")
cluster_dir=""
finish() {
    [ -n "$cluster_dir" ] && server/scripts/cluster.sh stop "$cluster_dir"
    rm -rf "$work"
}
trap finish EXIT

eval "$(HEARTHWARD_CLUSTER_CPUS="$server_cpus" HEARTHWARD_CLUSTER_PROXY_CPUS="$proxy_cpus" \
    HEARTHWARD_CLUSTER_SERVER_ARGS="--quiet --rate-limit 0" server/scripts/cluster.sh start)"
cluster_dir=$HEARTHWARD_CLUSTER_DIR
# Backends forked from here on inherit the postmaster's CPUs.
postmaster=$(head -n 1 "$(cat "$cluster_dir/database-dir")/data/postmaster.pid")
taskset -a -p -c "$postgres_cpus" "$postmaster" >/dev/null
psql_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)/psql"
sql() { "$psql_bin" -q -X -v ON_ERROR_STOP=1 "$HEARTHWARD_CLUSTER_DATABASE_URL" "$@"; }
binary=$(cat "$cluster_dir/server-binary")
read -r -a server_ports <<<"$HEARTHWARD_CLUSTER_SERVER_PORTS"

echo "# $(date -u +%FT%TZ), $(uptime | sed 's/.*load/load/'), $cores CPUs"
echo "# server CPUs: $server_cpus; HAProxy: $proxy_cpus; wrk: $wrk_cpus; PostgreSQL: $postgres_cpus"

# --- leaderboard reads ---
sql -c "INSERT INTO leaderboard (install_id, page_id, furthest_level, nickname, gems, score,
        reached_at) SELECT 'bench-board-' || i, 1, 1 + i % 13, 'player' || i, i, 0, i
        FROM generate_series(0, $((board_entries - 1))) AS i"
board="/mobileuser/categorytop/?appname=fendlyn&app=1310&appversion=1.0.0&page=1&lenght=100"
board+="&goldcoin=0&nicename=x&installid=bench-board-7&gamemode=1&category=1&categoryname=grass"
board+="&gamepoint=1&scorenum=0&topbypoint=1&type=2&language=en"

# CPU seconds used so far by the servers, HAProxy and PostgreSQL (its postmaster and backends).
cpu_seconds() {
    local servers=0 pid
    for pid in $HEARTHWARD_CLUSTER_SERVER_PIDS; do
        servers=$((servers + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
    done
    local proxy postgres=0
    proxy=$(awk '{ print $14 + $15 }' "/proc/$HEARTHWARD_CLUSTER_PROXY_PID/stat")
    for pid in $postmaster $(pgrep -P "$postmaster"); do
        postgres=$((postgres + $(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
    done
    echo "$servers $proxy $postgres"
}

# Prints requests a second; the wrk report and the CPU seconds each part used go to stderr.
reads() {
    local url=$1 report before after ticks
    ticks=$(getconf CLK_TCK)
    read -r -a before <<<"$(cpu_seconds)"
    report=$(taskset -c "$wrk_cpus" wrk -t "$wrk_cores" -c "$connections" -d "${seconds}s" --latency "$url")
    read -r -a after <<<"$(cpu_seconds)"
    echo "$report" >&2
    awk -v t="$ticks" -v s=$((after[0] - before[0])) -v h=$((after[1] - before[1])) \
        -v p=$((after[2] - before[2])) -v d="$seconds" 'BEGIN {
        printf "# cores busy on average: servers %.2f, HAProxy %.2f, PostgreSQL %.2f\n",
            s / t / d, h / t / d, p / t / d }' >&2
    if grep -q "Non-2xx" <<<"$report"; then
        echo "cluster-benchmark.sh: answers that were not 2xx:" >&2
        grep "Non-2xx" <<<"$report" >&2
    fi
    awk '/Requests\/sec/ { print $2 }' <<<"$report"
}
curl -fsS -o /dev/null "http://127.0.0.1:${server_ports[0]}$board"
one=$(reads "http://127.0.0.1:${server_ports[0]}$board")
three=$(reads "$HEARTHWARD_CLUSTER_URL$board")
echo "leaderboard list, one server directly ($per_server cores): $one requests/s"
echo "leaderboard list, 3 servers through HAProxy ($((3 * per_server)) cores): $three requests/s"
awk -v a="$three" -v b="$one" 'BEGIN { printf "ratio: %.2fx (goal: at least 2.5x)\n", a / b }'

# --- a fresh download after 5 imports ---
content="$work/content"
mkdir -p "$content"
cp data/*.sql "$content/"
shipped=$( (cat data/schema.sql; ls data/*.sql | grep -v '/schema.sql$' | xargs cat
    echo "SELECT COUNT(*) FROM t_tf_level_monster;") | sqlite3 -batch :memory:)
for i in $(seq 1 "$imports"); do
    # Every row changes at every import: the shipped rows' hit points and the extra rows' too.
    cat >"$content/zz-bench-waves.sql" <<EOF
UPDATE t_tf_level_monster SET monster_hp = monster_hp + $i;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $((wave_rows - shipped)))
INSERT INTO t_tf_level_monster (id, page_id, level_num, batch_num, seq_id, monster_path,
    monster_id, monster_num, monster_hp, monster_diemoney)
SELECT 100000 + i, 1, 1, 1, 1, 1, 1, 5, 1000 * $i + i % 1000, 10 FROM n;
EOF
    "$binary" import "$content" --database "$HEARTHWARD_CLUSTER_DATABASE_URL" >&2
done

python3 - "$HEARTHWARD_CLUSTER_URL" "$wave_rows" "$imports" <<'EOF'
import json, sys, time, urllib.parse, urllib.request
base, expected, imports = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
app = "name=fendlyn&app=1310&vernum=1.0.0&lenght=500&type=2&language=en"
def get(page, token, only_count):
    query = f"{app}&page={page}&updatetime={urllib.parse.quote(token)}&onlygetcount={only_count}"
    with urllib.request.urlopen(f"{base}/tflevelmonster/?{query}", timeout=30) as answer:
        return json.loads(answer.read())
start = time.monotonic()
count = get(1, "", 1)
token, total = count["requestTime"], count["totalcount"]
rows, page = [], 1
while True:
    answer = get(page, token, 0)
    listed = next(value for value in answer.values() if isinstance(value, list))
    if not listed:
        break
    rows += listed
    token, page = answer["requestTime"], page + 1
took = time.monotonic() - start
ids = {row["id"] for row in rows}
extra = [row for row in rows if row["id"] >= 100000]
latest = all(row["monsterHp"] == 1000 * imports + (row["id"] - 100000) % 1000 for row in extra)
print(f"fresh download after {imports} imports of {expected} rows: totalcount {total}, "
      f"{len(rows)} rows delivered, {len(ids)} distinct ids, {page - 1} pages, {took:.2f} s; "
      f"every extra row at its last import's value: {latest} (goal: {expected} rows)")
EOF
