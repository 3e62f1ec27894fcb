#!/usr/bin/env bash
# Installs what is missing, builds the program and makes its Debian package,
# build/release/morvane2_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
(cd build/release && cpack -G DEB)
