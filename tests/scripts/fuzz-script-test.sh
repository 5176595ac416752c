#!/usr/bin/env bash
# The fuzz script in a tree of its own that has never been built, over a stand-in for cmake that
# "builds" fuzz targets and kill tests which report at once: the script installs what it needs
# first and makes every folder it writes to, and a configure step that fails shows its output.
set -euo pipefail

script=${1:?usage: fuzz-script-test.sh path/to/fuzz.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/scripts" "$tree/tools" "$tree/tests/fuzz/sample/seeds"
cp "$script" "$tree/scripts/fuzz.sh"
chmod +x "$tree/scripts/fuzz.sh"
touch "$tree/tests/fuzz/sample/SampleFuzzer.cpp"
printf '#!/usr/bin/env bash\ntouch "%s/installed"\n' "$tree" >"$tree/scripts/install-deps.sh"
cat >"$tree/tools/cmake" <<'CMAKE'
#!/usr/bin/env bash
stub() {
    mkdir -p "$(dirname "$1")"
    printf '#!/usr/bin/env bash\necho "%s"\n' "$2" >"$1"
    chmod +x "$1"
}
if [ "$1" = "--build" ]; then
    stub "$2/tests/fuzz/hearthward_fuzz_sample" "stat::number_of_executed_units: 7"
    stub "$2/tests/hearthward_reliability_tests" "store: 3 kills, all old or new"
    exit 0
fi
while [ $# -gt 0 ]; do
    [ "$1" = "-B" ] && build=$2
    shift
done
if [ -n "${REFUSE_CONFIGURE:-}" ]; then
    echo "configure refused here"
    exit 1
fi
mkdir -p "$build"
echo "HEARTHWARD_HAS_LIBFUZZER:INTERNAL=1" >"$build/CMakeCache.txt"
CMAKE
chmod +x "$tree/scripts/install-deps.sh" "$tree/tools/cmake"

problems=""
# Runs the script from elsewhere, as a user of a fresh clone would; sets `status` and `output`.
run() {
    rm -rf "$tree/build" "$tree/installed"
    status=0
    output=$(cd / && env -u HEARTHWARD_FUZZ_BUILD HEARTHWARD_FUZZ_KILLS=3 PATH="$tree/tools:$PATH" \
        "$@" "$tree/scripts/fuzz.sh" 1 2>&1) || status=$?
    [ -e "$tree/installed" ] || problems+="scripts/install-deps.sh was not run\n"
    if grep -q "No such file" <<<"$output"; then
        problems+="a folder or file the script needs is missing\n"
    fi
}
expect() {
    grep -q "$1" <<<"$output" || problems+="$2\n--- its output:\n$output\n"
}

run env
[ "$status" -eq 0 ] || problems+="a clean run must succeed (status $status)\n"
expect "fuzz sample .* 7 executions" "the target's summary is missing"
expect "3 kills" "the kill tests' summary is missing"
expect "fuzz: no findings" "the run does not say it found nothing"

run env REFUSE_CONFIGURE=1
[ "$status" -ne 0 ] || problems+="a failed configure step must fail the run\n"
expect "configure refused here" "the configure step's output is not shown"

if [ -n "$problems" ]; then
    printf 'fuzz.sh on a fresh tree:\n%b' "$problems" >&2
    exit 1
fi
echo "fuzz.sh on a fresh tree: installs, makes its folders, reports, shows a failed configure"
