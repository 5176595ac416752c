#!/usr/bin/env bash
# Installs what is needed, builds the web API server and runs it; arguments go to the server
# (see --help). Without arguments it serves on 127.0.0.1:8787 from hearthward-server.db here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target hearthward-server
exec "$root/build/release/server/hearthward-server" "$@"
