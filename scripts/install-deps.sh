#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only if some are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libepoxy-dev
  libglm-dev libbullet-dev librecast-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libspng-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libspdlog-dev libfmt-dev libcli11-dev
  desktop-file-utils appstream dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth locales
  clang libclang-rt-14-dev valgrind
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # Nothing here can install packages: say what is needed and let the caller run it.
    echo "Missing packages; as root, run:" >&2
    echo "apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
