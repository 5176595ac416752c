#!/usr/bin/env bash
# Installs what is needed, builds the game and runs it; arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target hearthward
exec build/release/hearthward "$@"
