#!/usr/bin/env bash
# Installs what is missing, builds the program and makes its Debian package,
# build/program/morvane2_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake --preset program
cmake --build --preset program --parallel "$(nproc)"
(cd build/program && cpack -G DEB)
