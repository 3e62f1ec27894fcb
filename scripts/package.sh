#!/usr/bin/env bash
# Installs what is missing, builds the program and makes its Debian package,
# build/program/morvane2_<version>_amd64.deb.
# The same commit gives the same package, byte for byte: its dates are
# SOURCE_DATE_EPOCH, the last commit's time unless set (as Debian's tools set
# it from the changelog), and its modes do not follow the caller's umask.
# Environment: SOURCE_DATE_EPOCH; CMAKE_BUILD_PARALLEL_LEVEL, the jobs of the
# build (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) ||
    { echo "package.sh: not in a git clone; set SOURCE_DATE_EPOCH" >&2; exit 2; }
fi
export SOURCE_DATE_EPOCH
umask 0022
scripts/install-deps.sh package
cmake --preset program
cmake --build --preset program --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd build/program && cpack -G DEB)
