#!/usr/bin/env bash
# The keyboard routes a desktop user tries, as real key events in a real X
# server: the opening text replaced by the first key, Alt+letter chords that
# type nothing, F10 and Alt into the File menu, and the window's icon.
# Usage: keyboard_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
begin_x_session

"$program" &
app_pid=$!
window=$(wait_for_window) || fail "no window titled Morvane 2"
focus_window "$window"

# The icon's first image: its width and height, then that many pixels.
read -r icon_width icon_height pixels < <(xprop -id "$window" -notype 32c _NET_WM_ICON |
  awk -F '[=,]' '{ n = 0; for (i = 4; i <= NF; i++) if ($i + 0 != 0) n++; print $2 + 0, $3 + 0, n }')
[ "$icon_width" -gt 0 ] && [ "$icon_height" -gt 0 ] && [ "$pixels" -gt 0 ] ||
  fail "the window sets no icon"

send_keys x
expect_after_key alt+f x
expect_after_key alt+e x
expect_after_key alt+d x
expect_after_key alt+q x

paste_text "attack at dawn"
send_keys F10
expect_after_key Return "MCGGDUDBQYRDOR"

# Gray level (0-255) of the window's pixel at X Y.
pixel() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 { print $3 }'; }
file_x=6 file_y=8
plain=$(pixel $file_x $file_y)
file_changed() { [ "$(pixel $file_x $file_y)" != "$plain" ]; }
send_keys alt
wait_until 10 "releasing Alt to highlight File (its pixel still $plain)" file_changed
highlighted=$(pixel $file_x $file_y)
send_keys Down Down
expect_after_key Return "ATTACK AT DAWN"

close_window "$window"
wait_for_exit "the program"
echo "PASS: icon ${icon_width}x$icon_height; Alt chords type nothing; F10 and Alt reach File" \
  "(File $plain, then $highlighted)"
