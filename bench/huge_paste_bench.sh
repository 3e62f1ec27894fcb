#!/usr/bin/env bash
# Prints the figures of huge pastes, from the end-to-end check under a private
# X server (tests/e2e/huge_paste_e2e.sh), each beside its goal.
# Usage: bench/huge_paste_bench.sh [release build directory]
set -euo pipefail
here=$(dirname "$0")
build=${1:-"$here/../build/release"}
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
bash "$here/../tests/e2e/huge_paste_e2e.sh" "$build/window/morvane2" >"$figures"

LC_ALL=C awk '
  function goal(limit, unit) {
    printf "%s   goal: at most %s %s, %s\n", $0, limit, unit, ($(NF - 1) <= limit ? "met" : "MISSED")
  }
  /^[^ ]/ { text = $0; print; next }
  /idle CPU/ { goal(2, "%"); next }
  /shown after Ctrl\+V/ && text ~ /^letters/ { goal(2, "s"); next }
  /Ctrl\+A, then Delete/ { goal(1, "s"); next }
  /command refused/ { goal(0.19, "s"); next }
  { print }
' "$figures"
