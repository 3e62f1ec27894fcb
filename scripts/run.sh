#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset program
cmake --build --preset program --parallel "$(nproc)"
exec build/program/window/morvane2
