#!/usr/bin/env bash
# The fuzz script in a tree of its own that has never been built: it installs what it needs first,
# makes its folders, and when the configure step fails it shows that step's own output.
set -euo pipefail

script=${1:?usage: fuzz-script-test.sh path/to/fuzz.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/scripts" "$tree/tools"
cp "$script" "$tree/scripts/fuzz.sh"
printf '#!/usr/bin/env bash\ntouch "%s/installed"\n' "$tree" >"$tree/scripts/install-deps.sh"
# A configure step that refuses at once stands in for the compiler build.
printf '#!/usr/bin/env bash\necho "configure refused here"\nexit 1\n' >"$tree/tools/cmake"
chmod +x "$tree/scripts/install-deps.sh" "$tree/tools/cmake"

status=0
output=$(cd /tmp && env -u HEARTHWARD_FUZZ_BUILD PATH="$tree/tools:$PATH" \
    "$tree/scripts/fuzz.sh" 1 2>&1) || status=$?

problems=""
[ "$status" -ne 0 ] || problems+="a failed configure step must fail the run\n"
[ -e "$tree/installed" ] || problems+="scripts/install-deps.sh was not run\n"
grep -q "configure refused here" <<<"$output" || problems+="the configure step's output is not shown\n"
if grep -q "No such file" <<<"$output"; then
    problems+="a folder or file the script needs is missing\n"
fi
if [ -n "$problems" ]; then
    printf 'fuzz.sh on a fresh tree:\n%b--- its output:\n%s\n' "$problems" "$output" >&2
    exit 1
fi
echo "fuzz.sh on a fresh tree: installs, makes its folders, shows the configure output"
