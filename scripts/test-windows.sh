#!/usr/bin/env bash
# The Windows part of the test suite (scripts/test.sh runs it last): installs
# what is missing, builds Qt for Windows once (cached: scripts/build-windows-qt.sh),
# cross-builds the program with the cipher's and the window's tests and runs
# them under Wine (the windows-tests preset), packages the zip and the setup
# program (scripts/package-windows.sh), then tests those under Wine: the silent
# install and uninstall, the window of the zip's copy and of the installed
# copy with real keys, and that two differently set-up clones give the same
# files byte for byte. Each step's failure ends the run with its status.
# MORVANE_SKIP_WINDOWS=1 skips it all, saying so.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${MORVANE_SKIP_WINDOWS:-}" = 1 ]; then
  echo "test-windows: skipped (MORVANE_SKIP_WINDOWS=1)"
  exit 0
fi
# The Windows build is Debian 13's: elsewhere, this runs in a Debian 13 root.
[ -n "${MORVANE_ON_DEBIAN_13:-}" ] || exec scripts/on-debian-13.sh scripts/test-windows.sh "$@"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
step() {
  local started=$SECONDS
  echo "test-windows: $*"
  "$@"
  echo "test-windows: $* took $((SECONDS - started)) s"
}
scripts/install-deps.sh windows
step scripts/build-windows-qt.sh
step cmake --preset windows-tests
step cmake --build --preset windows-tests --parallel "$jobs"
step ctest --preset windows-tests --parallel "$jobs"
step scripts/package-windows.sh
version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
name=build/windows/morvane2-$version-windows-x86_64
step tests/wine/setup_wine.sh "$name-setup.exe" "$name.zip"
step tests/wine/window_wine.sh "$name.zip"
step tests/wine/window_wine.sh "$name-setup.exe"
step tests/wine/reproducible_windows_test.sh . "$version"
