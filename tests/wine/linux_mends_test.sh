#!/usr/bin/env bash
# The Windows program holds none of the mends of Qt's X11 and Wayland start
# and end and of their Ctrl key look-up that window/CMakeLists.txt leaves
# out there: no text of theirs is
# in the exe, in UTF-8 or UTF-16 (QStringLiteral's).
# Usage: linux_mends_test.sh PROGRAM.exe
set -euo pipefail
exe=${1:?usage: $0 PROGRAM.exe}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$exe" ] || fail "no $exe"
# A text of each left-out file, and the file.
markers=(
  "could not connect to display|StartReport.cpp"
  "Failed to create wl_display|StartReport.cpp"
  "libwayland-client.so.0|WaylandExitRoundTrip.cpp"
  "QWERTYUIOP|LatinShortcutKeys.cpp"
)
texts=$(strings -a -n 8 "$exe"; strings -a -n 8 -e l "$exe")
for marker in "${markers[@]}"; do
  text=${marker%|*}
  ! grep -qF -- "$text" <<<"$texts" || fail "$exe holds '$text', from window/platform/${marker#*|}"
done
