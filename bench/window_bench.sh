#!/usr/bin/env bash
# Prints the window's figures under a private X server:
# - a command on the longest text against replacing the text box directly, in
#   wall time (pinned to one core where taskset exists) and in instructions
#   counted by callgrind, which do not depend on what else the machine does;
# - start-up time and resident memory against a minimal program of the same shape;
# - the key across the commands' limit beside a stock text box's
#   (limit_key_bench.sh), and the layout cost around the longest run a
#   paragraph wraps at word boundaries with (wrap_bound_bench).
# Usage: bench/window_bench.sh [release build directory]
set -euo pipefail
here=$(dirname "$0")
build=${1:-"$here/../build/release"}
bench="$build/bench/window_command_bench"
# A benchmark takes the time it takes; lib.sh gives a test 300 s.
export MORVANE_TEST_SECONDS=${MORVANE_TEST_SECONDS:-3600}
source "$here/../tests/e2e/lib.sh"
begin_x_session

pin=()
command -v taskset >/dev/null && pin=(taskset -c 1)
"${pin[@]}" "$bench" 2>/dev/null

paths=("Encrypt Text (the command)" "setPlainText(result)" "cursor edit, caret and view left"
  "cursor edit, caret to start" "stock box: cursor edit, caret left")
rounds=10
echo "instructions per round, callgrind, $rounds rounds:"
for index in "${!paths[@]}"; do
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.$index" \
    "$bench" "$rounds" "$index" 2>"$work/valgrind.$index"
  count[index]=$(awk '/^summary:/ { print $2 }' "$work/cg.$index")
done
for index in "${!paths[@]}"; do
  printf '  %-34s %12d   command / this: %s\n' "${paths[index]}" "$((count[index] / rounds))" \
    "$(awk -v a="${count[0]}" -v b="${count[index]}" 'BEGIN { printf "%.3f", a / b }')"
done

/usr/bin/python3 "$here/startup_bench.py" 20 "$build/window/morvane2" "$build/bench/minimal_window"

bash "$here/limit_key_bench.sh" "$build"
"${pin[@]}" "$build/bench/wrap_bound_bench" 2>/dev/null
