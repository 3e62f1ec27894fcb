#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless:
# once in the optimised build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the cipher core's fuzz target for a bounded
# time; and everything built once more with clang, where a warning fails the
# run (the release and sanitized builds use GCC). Last, the Windows part,
# scripts/test-windows.sh: the program cross-built, packaged and tested under
# Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
for preset in release sanitize fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
cmake --preset clang-warnings
cmake --build --preset clang-warnings --parallel "$jobs"
scripts/test-windows.sh
