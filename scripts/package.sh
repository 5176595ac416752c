#!/usr/bin/env bash
# Builds the Debian packages hearthward (the game) and hearthward-server (the web API server with
# its systemd unit) in Release, into build/packages/. HEARTHWARD_JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=${HEARTHWARD_JOBS:-$(nproc)}
build=build/package
out=build/packages

# Debian's build flags (hardening among them) for a fresh build folder; installing builds only what
# the packages hold, not the tests and benchmarks.
# (CMake reads no CPPFLAGS, so the preprocessor's go with the compilers'.)
if [ ! -f "$build/CMakeCache.txt" ]; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
        CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
        LDFLAGS=$(dpkg-buildflags --get LDFLAGS) cmake -S . -B "$build" >/dev/null
fi
cmake -S . -B "$build" ${HEARTHWARD_CMAKE_ARGS:-} -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DHEARTHWARD_BENCHMARKS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    >/dev/null
cmake --build "$build" -j "$jobs" --target hearthward hearthward-server hearthward_install_texts

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$(cd ../.. && pwd)/$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
