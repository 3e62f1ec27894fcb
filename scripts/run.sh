#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
if [ -x build/release/window/morvane2 ]; then
  exec build/release/window/morvane2
fi
echo "The cipher core is built; the window does not exist yet."
