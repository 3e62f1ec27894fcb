#!/usr/bin/env bash
# The running program as a screen reader sees it, through AT-SPI in a private
# D-Bus session. Usage: accessibility_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
begin_x_session
encrypt_keys=$(key_codes ctrl+e)

# Inside the session: the program, its window focused for the keys the check
# sends, the check, then a close request and the program's exit status.
dbus-run-session -- bash -c '
  set -euo pipefail
  source "$1/lib.sh"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" &
  app_pid=$!
  window=$(wait_for_window) || fail "no window"
  focus_window "$window"
  /usr/bin/python3 "$1/accessibility.py" "$3" || { kill "$app_pid"; exit 1; }
  close_window "$window"
  wait_for_exit "the program"
' bash "$here" "$program" "$encrypt_keys" 2>"$work/session.log" || { cat "$work/session.log" >&2; exit 1; }
echo "PASS: AT-SPI sees the window, the text box, the File menu, the text's font and colours," \
  "every text call answered in time, offsets in characters, character extents where drawn," \
  "the context menu of Shift+F10 and the overflow report"
