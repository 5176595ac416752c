#!/usr/bin/env bash
# The layer check over a small tree of its own: every kind of include that points up the layers is
# reported by file and line, and nothing else is.
set -euo pipefail

check=${1:?usage: check-layers-test.sh path/to/check-layers.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

write() {
    mkdir -p "$tree/$(dirname "$1")"
    printf '%s\n' "${@:2}" >"$tree/$1"
}

write engine/scene/Node.cpp '#include "engine/scene/Node.h"' '#include <vector>' \
    '#include "host/HostBridge.h"' '#include "tools/shell/GameRunner.h"'
write engine/base/Director.h '#pragma once' '  #  include "storage/DBUtil.h"'
write host/desktop/DesktopHost.cpp '#include "host/desktop/DesktopHost.h"' \
    '#include "engine/core/Log.h"' '#include "ui/HomeControllerLayer.h"'
write battle/GameManager.cpp '#include "battle/GameManager.h"' '#include "storage/DBDataAccess.h"' \
    '// #include "ui/HomeControllerLayer.h" once lived here' '#include "ui/HomeControllerLayer.h"' \
    '#include <scenes/MapLayer.h>'
write ui/HomeControllerLayer.cpp '#include "battle/GameManager.h"' '#include "scenes/GameEvents.h"'
write scenes/GameHome.cpp '#include "ui/HomeControllerLayer.h"' '#include "tools/shell/GameRunner.h"'
write util/TolvaSoundUtil.cpp '#include "util/Config.h"' '#include "battle/GameManager.h"'
write storage/UserDefaultUtil.cpp '#include "util/NumberText.h"' '#include "net/VersionConfig.h"' \
    '#include "storage/TowerInfo.h"'
write net/HttpClientData.cpp '#include "storage/DBDataAccess.h"' '#include "util/Config.h"'
write app/GameApplication.cpp '#include "scenes/GameMain.h"' '#include "ui/HotKeys.h"'
write server/ContentTable.cpp '#include "storage/ContentTables.h"' '#include "storage/DBDataAccess.h"' \
    '#include "server/ContentTable.h"'
write tools/shell/GameRunner.cpp '#include "app/GameApplication.h"' '#include "host/HostBridge.h"'

expected="engine/base/Director.h:2
engine/scene/Node.cpp:3
engine/scene/Node.cpp:4
host/desktop/DesktopHost.cpp:3
server/ContentTable.cpp:2
scenes/GameHome.cpp:2
util/TolvaSoundUtil.cpp:2
storage/UserDefaultUtil.cpp:2
battle/GameManager.cpp:4
battle/GameManager.cpp:5
ui/HomeControllerLayer.cpp:2"

status=0
output=$("$check" "$tree" 2>&1) || status=$?
if ((status == 0)); then
    echo "FAIL: the check passed a tree whose includes point up the layers" >&2
    exit 1
fi
reported=$(grep -oE '^[^:]+:[0-9]+' <<<"$output" || true)
if [[ $reported != "$expected" ]]; then
    printf 'FAIL: reported\n%s\nexpected\n%s\nfull output:\n%s\n' "$reported" "$expected" \
        "$output" >&2
    exit 1
fi

# The same tree with the offending lines taken out passes.
sed -i '3,4d' "$tree/engine/scene/Node.cpp"
sed -i '3d' "$tree/host/desktop/DesktopHost.cpp"
sed -i '2d' "$tree/engine/base/Director.h" "$tree/scenes/GameHome.cpp" \
    "$tree/util/TolvaSoundUtil.cpp" "$tree/storage/UserDefaultUtil.cpp" \
    "$tree/ui/HomeControllerLayer.cpp" "$tree/server/ContentTable.cpp"
sed -i '4,5d' "$tree/battle/GameManager.cpp"
if ! output=$("$check" "$tree" 2>&1); then
    printf 'FAIL: the check refused a tree whose includes all point down:\n%s\n' "$output" >&2
    exit 1
fi
echo "PASS"
