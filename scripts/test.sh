#!/usr/bin/env bash
# Checks that the includes point down the layers, installs what is needed, then builds and runs the
# whole test suite twice: a normal build with warnings as errors, and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the Debian packages and checks them
# installed; then fuzzes every parser for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."

# A layer fault fails in a second, before minutes of building.
scripts/check-layers.sh
scripts/install-deps.sh
jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTHWARD_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

# A throw-away PostgreSQL cluster for the server's PostgreSQL tests, stopped however the run ends.
eval "$(server/scripts/test-cluster.sh start)"
trap 'server/scripts/test-cluster.sh stop "$HEARTHWARD_TEST_CLUSTER_DIR"' EXIT

run_suite build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DHEARTHWARD_SANITIZE=ON -DHEARTHWARD_BENCHMARKS=OFF

# The Debian packages, built in Release as scripts/package.sh makes them, checked by the
# ecosystem's tools and run from a scratch root as installed.
scripts/package.sh
tests/packaging/installed-packages-test.sh build/packages

# Every run fuzzes a little: about 20 s per target, side by side as the cores allow. The suites
# above already killed the store writers 100 times each, so the fuzz step skips its own kills.
HEARTHWARD_FUZZ_KILLS=0 scripts/fuzz.sh 20
