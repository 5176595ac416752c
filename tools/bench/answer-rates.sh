#!/usr/bin/env bash
# Requests a second that wrk gets from hearthward-server and from nginx serving the very same
# bodies as static files, on the same connections, side by side: the leaderboard list and a
# 500-row wave page. Our server is measured with its answer cache on and, in the same run, off.
#
#   tools/bench/answer-rates.sh [--build DIR] [--connections N] [--wrk-threads N]
#                               [--seconds N] [--nginx-workers N|auto] [--server-threads N]
#                               [--server-io-threads N (default: the server's own)]
#
# Needs wrk, nginx, curl and sqlite3 (Debian packages of the same names; nginx-light will do).
# Everything runs on loopback ports that were free, in a temporary directory removed at the end.
set -euo pipefail

build=build/test
connections=64
wrk_threads=4
seconds=10
nginx_workers=auto
io_threads=
threads=64

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --wrk-threads) wrk_threads=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --nginx-workers) nginx_workers=$2; shift 2 ;;
    --server-io-threads) io_threads=$2; shift 2 ;;
    --server-threads) threads=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "answer-rates.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
server_binary="$build/server/hearthward-server"
for tool in wrk nginx curl sqlite3; do
  if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
    echo "answer-rates.sh: $tool is not installed" >&2
    exit 1
  fi
done
if [ ! -x "$server_binary" ]; then
  echo "answer-rates.sh: no $server_binary; build first or pass --build" >&2
  exit 1
fi
nginx_binary=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d)
server_pid=
nginx_pid=
finish() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The shipped content and 600 more wave rows, copies of the first one, so a page holds 500.
mkdir -p "$work/content"
cp "$source_dir/data/schema.sql" "$source_dir/data/content.sql" "$work/content/"
columns="page_id, level_num, batch_num, monster_path, monster_id, monster_num, monster_hp,
  monster_diemoney, monster2_path, monster2_id, monster2_num, monster2_hp, monster2_diemoney,
  version_num, config_params, status, monster_scale, monster2_scale"
cat >"$work/content/zz-bench.sql" <<EOF
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)
INSERT INTO t_tf_level_monster (id, seq_id, $columns)
SELECT 100000 + n.i, 1000 + n.i, $columns
FROM n, (SELECT * FROM t_tf_level_monster ORDER BY id LIMIT 1);
EOF
store="$work/store.db"
"$server_binary" --database "$store" import "$work/content" >/dev/null

# Sets port and server_pid.
start_server() {
  local cache_mb=$1
  port=$(free_port)
  "$server_binary" --database "$store" serve --port "$port" --rate-limit 0 --quiet \
    --threads "$threads" ${io_threads:+--io-threads "$io_threads"} --answer-cache-mb "$cache_mb" \
    >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    if curl -sf "http://127.0.0.1:$port/health" >/dev/null; then
      return
    fi
    sleep 0.1
  done
  echo "answer-rates.sh: the server did not come up" >&2
  cat "$work/server.log" >&2
  exit 1
}

stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=
}

start_server 64
base="http://127.0.0.1:$port"
app="name=fendlyn&app=1310&vernum=1.0.0"
device="&devicemodel=bench&installid=benchbenchbench0"
# A board of 100 players on the first page.
for n in $(seq 100 199); do
  curl -sf -o /dev/null "$base/saveMobileuserTop/?appname=fendlyn&app=1310&appversion=1.0.0\
&goldcoin=$n&nicename=player$n&installid=benchinstall$n&gamemodecat=1&gamepointcat=$((n % 12 + 1))\
&scorenumcat=$n"
done
leaderboard="/mobileuser/categorytop/?appname=fendlyn&app=1310&appversion=1.0.0&page=1&lenght=100\
&goldcoin=0&nicename=bench$device&gamemode=1&category=1&categoryname=grass&gamepoint=1\
&scorenum=0&topbypoint=1&type=2&language=en"
cursor=$(curl -sf "$base/tflevelmonster/?$app&lenght=500&page=1&updatetime=&onlygetcount=1" |
  sed -n 's/.*"requestTime":"\([^"]*\)".*/\1/p')
wave_page="/tflevelmonster/?$app&lenght=500&page=1&updatetime=$cursor&onlygetcount=0&type=2&language=en"

mkdir -p "$work/static"
curl -sf -o "$work/static/leaderboard.json" "$base$leaderboard"
curl -sf -o "$work/static/waves.json" "$base$wave_page"
rows=$(grep -o '"id":' "$work/static/waves.json" | wc -l)
players=$(grep -o '"niceName":' "$work/static/leaderboard.json" | wc -l)
chmod -R a+rX "$work"

nginx_port=$(free_port)
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<EOF
daemon off;
worker_processes $nginx_workers;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  default_type application/json;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/static;
  }
}
EOF
"$nginx_binary" -c "$work/nginx/nginx.conf" -p "$work/nginx" &
nginx_pid=$!
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/waves.json" && break
  sleep 0.1
done

# CPU time the processes given have used, in clock ticks (threads and nginx's workers too).
cpu_ticks() {
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
  done
  echo "$total"
}

# Requests a second, and the CPU the serving processes spent per request (less sensitive to the
# machine's load than the rate): measure LABEL URL PID...
measure() {
  local label=$1 url=$2
  shift 2
  local before after out requests
  before=$(cpu_ticks "$@")
  out=$(wrk -t "$wrk_threads" -c "$connections" -d "${seconds}s" "$url")
  after=$(cpu_ticks "$@")
  if grep -q 'Non-2xx' <<<"$out"; then
    echo "answer-rates.sh: $label: $(grep 'Non-2xx' <<<"$out")" >&2
  fi
  requests=$(awk '/requests in/ { print $1 }' <<<"$out")
  printf '%-38s %10s req/s  %6s us CPU/request  (load %s)\n' "$label" \
    "$(awk '/Requests\/sec/ { print $2 }' <<<"$out")" \
    "$(awk -v t=$((after - before)) -v n="$requests" -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "%.1f", t * 1e6 / hz / n }')" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}

nginx_pids() {
  echo "$nginx_pid" $(pgrep -P "$nginx_pid")
}

echo "wrk: $wrk_threads threads, $connections connections, ${seconds}s each;" \
  "server: ${io_threads:-its default} I/O threads, $threads workers;" \
  "nginx: $nginx_workers workers;" \
  "$(nproc) cores"
echo "leaderboard list: $players players, $(wc -c <"$work/static/leaderboard.json") bytes;" \
  "wave page: $rows rows, $(wc -c <"$work/static/waves.json") bytes"
measure "nginx leaderboard.json" "http://127.0.0.1:$nginx_port/leaderboard.json" $(nginx_pids)
measure "server leaderboard list (cache on)" "$base$leaderboard" "$server_pid"
measure "nginx waves.json" "http://127.0.0.1:$nginx_port/waves.json" $(nginx_pids)
measure "server 500-row wave page (cache on)" "$base$wave_page" "$server_pid"
stop_server
start_server 0
base="http://127.0.0.1:$port"
measure "server leaderboard list (cache off)" "$base$leaderboard" "$server_pid"
measure "server 500-row wave page (cache off)" "$base$wave_page" "$server_pid"
