#!/usr/bin/env bash
# The menu bar's keyboard routes under every installed style, with real keys
# in a real X server: releasing Alt highlights File where it can be seen, and
# the arrows and Return then run both commands; F10 opens File with no item
# highlighted, so Down and Return run the first; after Alt, or F10 and Esc, a
# window that loses the input focus to another window and gets it back types
# into its text box.
# Adwaita and Adwaita-Dark (adwaita-qt6) must be among the styles.
# Usage: menu_keys_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
begin_x_session
# A D-Bus session of the test's own, as a desktop has one: some styles ask it
# for their settings, and without one libdbus would try to launch one. The
# program's accessibility is on, so that the test sees when Qt takes the
# window for active.
start_session_bus

# Qt names the installed styles when asked for one it does not have.
styles=$(QT_STYLE_OVERRIDE=no-such-style timeout 10 "$program" 2>&1 >/dev/null |
  sed -n 's/^[[:space:]]*Available styles: //p' | tr -d ',') || true
for needed in Fusion Windows Adwaita Adwaita-Dark; do
  [[ " $styles " == *" $needed "* ]] || fail "style $needed is not installed (styles: $styles)"
done


# Gives the input focus to another window, as a click there does, and back.
# xev's window stands in for the other program.
focus_away_and_back() {
  xev -geometry 100x100+800+600 -event focus >/dev/null &
  other_pid=$!
  other=$(wait_for_window "Event Tester") || fail "xev shows no window"
  focus_window "$other"
  # Qt takes its window for inactive only a moment after the focus left.
  /usr/bin/python3 "$here/frame_active.py" no 10 || fail "the window stays active"
  focus_window "$window"
  /usr/bin/python3 "$here/frame_active.py" yes 10 || fail "the window is not active again"
  kill "$other_pid"
  wait "$other_pid" 2>/dev/null || true
}

# The program's windows on screen: the main window, and a menu while it is open.
shown_windows() { mapped_windows | grep -c . || true; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }
windows_shown() { [ "$(shown_windows)" -eq "$1" ]; }
# Sends the keys that choose an item of the open menu, waits until the menu
# has gone (a style may fade it out, keeping the keys meanwhile), then for the
# text. Usage: choose KEYS EXPECTED
choose() {
  # shellcheck disable=SC2086 # one word a key
  send_keys $1
  wait_until 10 "$style: $1 to close File" windows_shown 1
  expect_text "$2" "$style: after $1"
}
# Sends the key that opens File and waits until its menu is on screen: a
# style may slide a menu in, and keys sent meanwhile are not the menu's.
open_menu() {
  send_keys "$1"
  wait_until 10 "$style: $1 to open File" more_windows_than 1
}

seen=()
for style in $styles; do
  open_window QT_STYLE_OVERRIDE="$style" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # File's pixel once the window has painted and stays still.
  still_screenshot "$window" "$work/start.png"
  # At start the opening text is selected: Alt, Down, Return must encrypt it,
  # not replace it with a line break.
  alt_highlights_file "$style" "$work/start.png"
  open_menu Down
  choose Return "'JFT,AD?"
  send_keys alt
  wait_until 10 "$style: releasing Alt again to highlight File" file_changed
  open_menu Down
  choose "Down Return" "THE TEXT"

  open_menu F10
  choose "Down Return" "'JFT,AD?"
  open_menu F10
  choose "Down Down Return" "THE TEXT"
  # Return with nothing highlighted highlights the first item and runs
  # nothing: only the second Return encrypts.
  open_menu F10
  choose "Return Return" "'JFT,AD?"
  open_menu F10
  choose "Down Down Return" "THE TEXT"

  # Each check above ends by selecting the whole text to copy it; a key typed
  # now replaces it.
  send_keys alt
  wait_until 10 "$style: Alt to highlight File before the focus leaves" file_changed
  focus_away_and_back
  expect_after_key x x
  open_menu F10
  # By name: send_keys gives Escape as keycode 9, which xdotool reads as the
  # digit 9. Escape has no other key on any keymap.
  xdotool key Escape
  wait_until 10 "$style: Esc to close File" windows_shown 1
  focus_away_and_back
  expect_after_key y y

  close_window "$window"
  wait_for_exit "the program under $style"
  seen+=("$style (File $plain, then $highlighted)")
done
echo "PASS: Alt, F10 and a focus change under ${seen[*]}"
