#!/usr/bin/env bash
# The Windows program holds none of the mends that window/CMakeLists.txt
# leaves out there, of Qt's X11 and Wayland start and end, of their Ctrl key
# look-up and of what Qt's AT-SPI bridge sends, nor the parts of MenuKeys
# that Qt's Windows platform has no need of: no text of theirs is in the exe,
# in UTF-8 or UTF-16 (QStringLiteral's). Where a file has no text of its own,
# its marker is a name: a class's in its run-time type information, or a
# function's in the debug information of the RelWithDebInfo exe.
# Usage: linux_mends_test.sh PROGRAM.exe
set -euo pipefail
exe=${1:?usage: $0 PROGRAM.exe}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$exe" ] || fail "no $exe"
# A text of each left-out file, and the file.
markers=(
  "could not connect to display|platform/StartReport.cpp"
  "Failed to create wl_display|platform/StartReport.cpp"
  "libwayland-client.so.0|platform/WaylandExitRoundTrip.cpp"
  "QWERTYUIOP|platform/LatinShortcutKeys.cpp"
  "18AccessibleMenuItem|accessibility/AccessibleMenuItem.cpp"
  "InstallTextEventConversion|accessibility/AccessibleTextEvents.cpp"
  "AltNavigationStyle|platform/MenuKeys.cpp, its style with Alt navigation"
  "NewInWindowMenuBar|platform/MenuKeys.cpp, its menu bar kept from a global menu"
  "openContextMenu|platform/MenuKeys.cpp, its Shift+F10 route"
)
texts=$(strings -a -n 8 "$exe"; strings -a -n 8 -e l "$exe")
# The names the markers rely on are there for what is built: a function of a
# file the exe holds.
grep -qF InstallAccessibleInterfaces <<<"$texts" ||
  fail "$exe has no function names (stripped?): the markers below would prove nothing"
for marker in "${markers[@]}"; do
  text=${marker%|*}
  ! grep -qF -- "$text" <<<"$texts" || fail "$exe holds '$text', from window/${marker#*|}"
done
