#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 rapidjson-dev libpugixml-dev zlib1g-dev libdeflate-dev libpng-dev
  libcurl4-openssl-dev libcpp-httplib-dev libpq-dev libboost1.81-dev iproute2
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  xvfb xauth xdotool fonts-wqy-microhei lame gnuplot-nox imagemagick
  clang libclang-rt-14-dev
  dpkg-dev lintian appstream desktop-file-utils systemd curl haproxy
  wrk nginx-light
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
