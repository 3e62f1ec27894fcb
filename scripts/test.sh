#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless:
# once in the optimised build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the cipher core's fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
for preset in release sanitize fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
