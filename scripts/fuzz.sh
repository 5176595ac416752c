#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every one for the given number of seconds (default 60) and stops at the first finding, whose
# input is kept under build/fuzz/findings/ to be added to tests/fuzz/regressions/<target>/.
# Targets run side by side, as many at once as the machine has cores to spare. With
# HEARTHWARD_FUZZ_KILLS set (default 1000, 0 to skip) the kill-9 tests of the stores run alongside
# with that many kills each. Warnings are the GCC builds' business: clang's own ones do not stop
# fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The whole script is read before it runs, so that editing it meanwhile cannot change a run.
main() {

  seconds=${1:-60}
  kills=${HEARTHWARD_FUZZ_KILLS:-1000}
  build=${HEARTHWARD_FUZZ_BUILD:-build/fuzz}
  findings=$build/findings
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/hw-fuzz-run-XXXXXX")
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    rm -rf "$scratch"
    scratch=$(mktemp -d /dev/shm/hw-fuzz-run-XXXXXX)
  fi
  stop_all() {
    local pid
    for pid in $(jobs -p); do
      kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
  }
  trap stop_all EXIT

  # A fresh clone has neither clang nor a build folder yet.
  scripts/install-deps.sh
  mkdir -p "$build"
  configure_log=$build/configure.log

  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHEARTHWARD_WERROR=OFF -DHEARTHWARD_SANITIZE=ON -DHEARTHWARD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fsanitize-ignorelist=$PWD/tests/fuzz/sanitizer-ignorelist.txt" \
    "${launcher[@]}" >"$configure_log" 2>&1 || { cat "$configure_log"; exit 1; }
  if ! grep -q '^HEARTHWARD_HAS_LIBFUZZER:INTERNAL=1' "$build/CMakeCache.txt"; then
    echo "fuzz: clang cannot build with -fsanitize=fuzzer; run scripts/install-deps.sh" >&2
    exit 1
  fi

  # Leave room for the other builds and tests of the machine; on two cores one target at a time.
  cores=$(nproc)
  jobs=$(( cores > 2 ? cores / 2 : 1 ))
  build_targets=(hearthward_fuzzers)
  if [ "$kills" -gt 0 ]; then
    build_targets+=(hearthward_reliability_tests)
  fi
  cmake --build "$build" -j "$jobs" --target "${build_targets[@]}"

  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export HEARTHWARD_FUZZ_SCRATCH=$scratch
  mkdir -p "$findings" "$build/logs"

  run_target() {
    local name=$1
    local corpus=$build/corpus/$name
    local log=$build/logs/$name.log
    mkdir -p "$corpus" "$build/logs" "$findings/$name"
    # -rss_limit_mb and -timeout turn a memory blow-up or a hang into a finding too.
    "$build/tests/fuzz/hearthward_fuzz_$name" "$corpus" "tests/fuzz/$name/seeds" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/$name/" >"$log" 2>&1
  }

  targets=()
  for entry in tests/fuzz/*/*Fuzzer.cpp; do
    targets+=("$(basename "$(dirname "$entry")")")
  done

  if [ "$kills" -gt 0 ]; then
    HEARTHWARD_KILL_COUNT=$kills "$build/tests/hearthward_reliability_tests" \
      --gtest_filter='KillDuringWrites*' >"$build/logs/kills.log" 2>&1 &
    kill_pid=$!
  fi

  declare -A running=()
  failed=""
  finish_one() {
    local pid name
    wait -n -p pid "${!running[@]}" && status=0 || status=$?
    name=${running[$pid]}
    unset "running[$pid]"
    summarise "$name"
    if [ "$status" -ne 0 ]; then
      failed=$name
    fi
  }
  summarise() {
    local name=$1 log=$build/logs/$1.log
    local execs corpus
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    corpus=$(find "$build/corpus/$name" -type f | wc -l)
    printf 'fuzz %-18s %5ss  %10s executions  corpus %5s\n' "$name" "$seconds" "${execs:-?}" "$corpus"
  }

  for name in "${targets[@]}"; do
    while [ "${#running[@]}" -ge "$jobs" ] && [ -z "$failed" ]; do
      finish_one
    done
    [ -n "$failed" ] && break
    run_target "$name" &
    running[$!]=$name
  done
  while [ "${#running[@]}" -gt 0 ] && [ -z "$failed" ]; do
    finish_one
  done

  if [ -n "$failed" ]; then
    for pid in "${!running[@]}"; do
      kill "$pid" 2>/dev/null || true
    done
    echo "fuzz: $failed found a fault; its log is $build/logs/$failed.log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz property broken|artifact_prefix|Test unit written)' \
      "$build/logs/$failed.log" >&2 || tail -30 "$build/logs/$failed.log" >&2
    echo "fuzz: add the input to tests/fuzz/regressions/$failed/ once the fault is fixed" >&2
    exit 1
  fi

  if [ "$kills" -gt 0 ]; then
    if ! wait "$kill_pid"; then
      echo "fuzz: the kill-9 tests failed; see $build/logs/kills.log" >&2
      tail -30 "$build/logs/kills.log" >&2
      exit 1
    fi
    grep -E 'kills,' "$build/logs/kills.log"
  fi
  echo "fuzz: no findings"
}

main "$@"
exit
