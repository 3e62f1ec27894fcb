#!/usr/bin/env bash
# Under a global menu: a registrar of application menus on the session bus,
# to which Qt would hand the window's menu bar. The program keeps its menu
# bar in the window, where the keyboard routes reach it: releasing Alt
# highlights File, Alt, Down, Down, Return decrypts (and puts no line break
# into the text), F10, Down, Return encrypts, and no window registers a menu.
# Usage: global_menu_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
begin_x_session
trap 'kill "${registrar_pid:-}" 2>/dev/null || true; end_x_session' EXIT
# A D-Bus session of the test's own, for the registrar.
start_session_bus

/usr/bin/python3 -u "$here/app_menu_registrar.py" >"$work/registrar.log" 2>&1 &
registrar_pid=$!
registrar_ready() {
  kill -0 "$registrar_pid" 2>/dev/null || fail "the registrar ended: $(cat "$work/registrar.log")"
  grep -qx ready "$work/registrar.log"
}
wait_until 10 "the registrar to own its name on the session bus" registrar_ready

open_window
still_screenshot "$window" "$work/start.png"
alt_highlights_file "in the window under a global menu" "$work/start.png"
# The opening text is selected: on a menu bar that is not there, Down would
# move the caret and Return replace the text with a line break.
send_keys Down Down
expect_after_key Return "TMIGNW!L"
send_keys F10 Down
expect_after_key Return "THE TEXT"

registered=$(grep '^registered' "$work/registrar.log" || true)
[ -z "$registered" ] || fail "the program handed its menu to the global menu: $registered"
close_window "$window"
wait_for_exit "the program"
echo "PASS: under a global menu File stays in the window (File $plain, then $highlighted);" \
  "Alt and F10 reach it"
