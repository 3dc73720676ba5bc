#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only if some are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libepoxy-dev
  libglm-dev libbullet-dev librecast-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libspng-dev
  libfreetype-dev fonts-dejavu-core libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
