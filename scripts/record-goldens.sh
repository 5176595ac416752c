#!/usr/bin/env bash
# Records the golden replays again into tests/replays/: builds the game core's tests and runs their
# recording of scripted battles on shipped levels (GoldenRecording), which plays each battle by
# taps and writes it through the game's own recorder, and writes the level 1 win once more without
# its content, in the first format, into tests/replays/legacy/. Run it after a deliberate change of
# the game's behaviour or of the shipped content, look at the difference (`git diff
# tests/replays/`) and commit the new files with the change.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${HEARTHWARD_BUILD:-build/test}
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEARTHWARD_WERROR=ON "${launcher[@]}" \
  >/dev/null
cmake --build "$build" -j "$jobs" --target hearthward_tests

HEARTHWARD_GOLDEN_DIR="$PWD/tests/replays" "$build/tests/hearthward_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='GoldenRecording.*'
git status --short tests/replays/ || true
