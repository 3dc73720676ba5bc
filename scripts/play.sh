#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hornstorm
exec build/release/app/hornstorm "$@"
