#!/usr/bin/env bash
# The Windows program under Wine, on a private X server, with real keys: in
# a new Wine prefix of the test's own, its window shows with the opening text
# selected, Ctrl+E encrypts that text, and Alt+F4 ends the program with
# status 0. Alt+F4, not a window manager's close request: Wine acts on a
# WM_DELETE_WINDOW message only now and then.
# Usage: tests/wine/window_wine.sh FOLDER|ZIP [SCREENSHOT]
#   FOLDER holds morvane2.exe and the DLLs it needs; a ZIP holds one such
#   folder, which is started where it is unzipped. SCREENSHOT, a PNG file,
#   gets a picture of the screen with the window shown.
set -euo pipefail
given=$(readlink -f "${1:?usage: $0 FOLDER|ZIP [SCREENSHOT]}")
screenshot=${2:-}
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"

begin_x_session
folder=$given
if [ -f "$given" ]; then
  mkdir "$work/unzipped"
  (cd "$work/unzipped" && unzip -q "$given") || fail "cannot unzip $given"
  folder=$(find "$work/unzipped" -mindepth 1 -maxdepth 1)
  [ -d "$folder" ] || fail "$given does not hold one folder"
fi
trap 'wineserver -k 2>/dev/null || true; end_x_session' EXIT
# A Windows program under Wine sees the Unix environment: the X11 platform
# and the Fusion style that the X11 tests set would reach Qt there too.
unset QT_QPA_PLATFORM QT_STYLE_OVERRIDE
# Debian's wine64 package keeps its programs out of PATH.
export PATH=/usr/lib/wine:$PATH
# A prefix of the test's own, without the .NET and HTML engines that Wine
# would otherwise offer to download.
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='

note_step "the Wine prefix to be made"
timeout 120 wine64 wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot did not make the prefix: $(tail -3 "$work/wineboot.log")"
timeout 60 wineserver --wait || fail "wineboot's programs did not end"

(cd "$folder" && exec wine64 morvane2.exe) >"$work/program.log" 2>&1 &
app_pid=$!
window=$(wait_for_window) && [ -n "$window" ] ||
  fail "no window titled Morvane 2 showed; the program wrote: $(tail -3 "$work/program.log")"
focus_window "$window"
if [ -n "$screenshot" ]; then
  import -window root "$screenshot"
fi

# The opening text is selected: Ctrl+E encrypts the whole of it.
expect_after_key ctrl+e "'JFT,AD?"
send_keys alt+F4
wait_for_exit "the program"
