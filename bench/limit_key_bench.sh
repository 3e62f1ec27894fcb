#!/usr/bin/env bash
# Prints, under a private X server, the key that takes a paragraph of words
# across the commands' limit and the Backspace that brings it back: pixels
# changed, time to the screen and processor time, for the program and for a
# stock text box set up as its text box (tests/e2e/limit_key_e2e.sh measures).
# Usage: bench/limit_key_bench.sh [release build directory [rounds]]
set -euo pipefail
here=$(dirname "$0")
build=${1:-"$here/../build/release"}
rounds=${2:-15}
check="$here/../tests/e2e/limit_key_e2e.sh"
# A benchmark takes the time it takes; lib.sh gives a test 300 s.
export MORVANE_TEST_SECONDS=${MORVANE_TEST_SECONDS:-3600}
bash "$check" "$build/window/morvane2" "" "$rounds" | grep -v '^PASS'
bash "$check" "$build/bench/stock_box" "" "$rounds" "Stock text box" | grep -v '^PASS'
