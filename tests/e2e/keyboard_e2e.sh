#!/usr/bin/env bash
# The keyboard routes a desktop user tries, as real key events in a real X
# server: the opening text replaced by the first key, Alt+letter chords that
# type nothing, F10 and Alt into the File menu, the window's icon, and Ctrl
# shortcuts under single layouts with and without Latin letters.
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
# Return with nothing highlighted only highlights Encrypt Text.
send_keys F10 Return
expect_after_key Return "MCGGDUDBQYRDOR"

plain=$(file_pixel)
send_keys alt
wait_until 10 "releasing Alt to highlight File (its pixel still $plain)" file_changed
highlighted=$(file_pixel)
send_keys Down Down
expect_after_key Return "ATTACK AT DAWN"

# Layouts. Keycodes say which key goes down whatever the layout: those of
# the keys at the US places of some letters are looked up now, on the US
# layout the server starts with.
declare -A place
for letter in a c d e v x z; do place[$letter]=$(key_codes "$letter"); done
ctrl=$(key_codes ctrl)
# Presses Ctrl with the key at the US place of each letter given.
press_at() {
  local letter
  for letter in "$@"; do xdotool key "$ctrl+${place[$letter]}"; done
}
# Copies the whole text with Ctrl at the places of A and C, and prints it.
copy_at() {
  local marker="(clipboard before the copy, $RANDOM$RANDOM)"
  set_clipboard "$marker"
  press_at a c
  wait_until 10 "Ctrl at the places of A and C to copy under $layout" clipboard_differs "$marker"
  read_clipboard
}
# Presses Ctrl at the places of the letters given, then copies the text and
# compares it with the last argument. Usage: expect_at LETTER... EXPECTED
expect_at() {
  local expected=${*: -1} shown
  press_at "${@:1:$#-1}"
  shown=$(copy_at)
  [ "$shown" = "$expected" ] || fail "$layout: after Ctrl at ${*:1:$#-1} the text is '$shown'," \
    "not '$expected'"
}

# Without Latin letters, the places decide: paste, both commands, cut (the
# text box then empty: two pastes give the text twice), undo. The keys still
# type the layout's own letters.
for layout in ru:у gr:ε il:ק ara:ث; do
  letter=${layout#*:} layout=${layout%:*}
  set_layout "$layout"
  set_clipboard "attack at dawn"
  expect_at a v "attack at dawn"
  expect_at e "MCGGDUDBQYRDOR"
  expect_at d "ATTACK AT DAWN"
  press_at a x
  clipboard_holds "ATTACK AT DAWN" || fail "$layout: Ctrl at X cut '$(read_clipboard)'"
  expect_at v v "ATTACK AT DAWNATTACK AT DAWN"
  expect_at z "ATTACK AT DAWN"
  xdotool key "${place[e]}"
  shown=$(copy_at)
  [ "$shown" = "$letter" ] || fail "$layout: the key at E's place types '$shown', not '$letter'"
done

# With Latin letters, the letter decides wherever its key is, and Ctrl at the
# places of Z (w on fr, y on de, ; on Dvorak) and of E (. on Dvorak) is
# neither undo nor encrypt.
for layout in fr:z de:z us/dvorak:z us/dvorak:e; do
  away=${layout#*:} layout=${layout%:*}
  set_layout "${layout%/*}" "$([[ $layout == */* ]] && echo "${layout#*/}")"
  paste_text "attack at dawn"
  press_at "$away"
  expect_text "attack at dawn" "$layout: after Ctrl at the place of ${away^^}"
  expect_after_key ctrl+e "MCGGDUDBQYRDOR"
  expect_after_key ctrl+d "ATTACK AT DAWN"
  expect_after_key ctrl+z "MCGGDUDBQYRDOR"
done
set_layout us

close_window "$window"
wait_for_exit "the program"
echo "PASS: icon ${icon_width}x$icon_height; Alt chords type nothing; F10 and Alt reach File" \
  "(File $plain, then $highlighted); Ctrl shortcuts under ru, gr, il, ara, fr, de and Dvorak"
