#!/usr/bin/env bash
# The Windows program under Wine, on a private X server, with real keys: in
# a new Wine prefix of the test's own, its window shows with the opening text
# selected; Ctrl+E, Ctrl+D and Ctrl+Z encrypt, decrypt and undo; a text one
# character over the limit is refused with the report and left as it was;
# F10 opens the File menu, which stock Qt's Windows platform does not, and an
# Alt chord that no access key takes types nothing, where stock Qt types its
# letter (MenuKeys' routes that Windows lacks too); and Alt+F4 ends the
# program with status 0. Alt+F4, not a window manager's close request: Wine
# acts on a WM_DELETE_WINDOW message only now and then.
# Usage: tests/wine/window_wine.sh FOLDER|ZIP|SETUP.exe [SCREENSHOT]
#   FOLDER holds morvane2.exe and the DLLs it needs; a ZIP holds one such
#   folder, which is started where it is unzipped; a SETUP program installs
#   it silently, and the program starts from Program Files. SCREENSHOT, a
#   PNG file, gets a picture of the screen with the window shown.
set -euo pipefail
given=$(readlink -f "${1:?usage: $0 FOLDER|ZIP|SETUP.exe [SCREENSHOT]}")
screenshot=${2:-}
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"

# The report is a second window of the program's, titled as the first.
captioned_windows() { xdotool search --onlyvisible --name '^Morvane 2$' 2>/dev/null | wc -l; }
report_shown() { [ "$(captioned_windows)" -eq 2 ]; }
report_closed() { [ "$(captioned_windows)" -eq 1 ]; }

begin_x_session
folder=$given
if [[ $given == *.zip ]]; then
  mkdir "$work/unzipped"
  (cd "$work/unzipped" && unzip -q "$given") || fail "cannot unzip $given"
  folder=$(find "$work/unzipped" -mindepth 1 -maxdepth 1)
  [ -d "$folder" ] || fail "$given does not hold one folder"
fi
trap 'wineserver -k 2>/dev/null || true; end_x_session' EXIT
# A Windows program under Wine sees the Unix environment: the X11 platform
# and the Fusion style that the X11 tests set would reach Qt there too.
unset QT_QPA_PLATFORM QT_STYLE_OVERRIDE
# Wine 10.0 of Debian 13 aborts as it starts when TMPDIR is set ("free():
# invalid pointer" in ntdll's __wine_main). Windows programs keep their
# temporary files in the prefix in any case.
unset TMPDIR
# Debian's wine64 package keeps its programs out of PATH.
export PATH=/usr/lib/wine:$PATH
# A prefix of the test's own, without the .NET and HTML engines that Wine
# would otherwise offer to download, and without menu entries for the
# shortcuts a setup program makes.
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all \
  WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

note_step "the Wine prefix to be made"
timeout 120 wine64 wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot did not make the prefix: $(tail -3 "$work/wineboot.log")"
timeout 60 wineserver --wait || fail "wineboot's programs did not end"
if [[ $given == *.exe ]]; then
  timeout 60 wine64 "$given" /S || fail "the silent install ended with status $?"
  folder="$WINEPREFIX/drive_c/Program Files/Morvane 2"
fi

(cd "$folder" && exec wine64 morvane2.exe) >"$work/program.log" 2>&1 &
app_pid=$!
window=$(wait_for_window) && [ -n "$window" ] ||
  fail "no window titled Morvane 2 showed; the program wrote: $(tail -3 "$work/program.log")"
focus_window "$window"
if [ -n "$screenshot" ]; then
  import -window root "$screenshot"
fi

# The opening text is selected: a key replaces it.
expect_after_key a "a"
expect_after_key ctrl+z "The Text"
send_keys F10 Down Return
expect_text "'JFT,AD?" "after F10, Down and Return"
expect_after_key ctrl+z "The Text"
expect_after_key alt+e "The Text"
expect_after_key ctrl+e "'JFT,AD?"
expect_after_key ctrl+d "THE TEXT"
expect_after_key ctrl+z "'JFT,AD?"

# One character more than the commands take: refused with the report, a
# message box over the window, and the text left as it was.
long=$(printf 'A%.0s' $(seq 6554))
paste_text "$long"
send_keys ctrl+e
wait_until 30 "the report of the refused command" report_shown
send_keys Return
wait_until 10 "the report to close" report_closed
[ "$(copy_text)" = "$long" ] || fail "the refused command changed the text"

send_keys alt+F4
wait_for_exit "the program"
