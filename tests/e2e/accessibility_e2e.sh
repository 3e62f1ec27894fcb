#!/usr/bin/env bash
# The running program as a screen reader sees it, through AT-SPI in a private
# D-Bus session of its own. Usage: accessibility_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
begin_x_session
encrypt_keys=$(key_codes ctrl+e)

start_session_bus
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$work/program.log" &
app_pid=$!
window=$(wait_for_window) || fail "no window: $(cat "$work/program.log")"
focus_window "$window"
note_step "the AT-SPI checks"
/usr/bin/python3 "$here/accessibility.py" "$encrypt_keys" || fail "the AT-SPI checks failed"
close_window "$window"
wait_for_exit "the program"
echo "PASS: AT-SPI sees the window, the text box, the File menu, the text's font and colours," \
  "every text call answered in time, offsets in characters, character extents where drawn," \
  "the context menu of Shift+F10 and the overflow report"
