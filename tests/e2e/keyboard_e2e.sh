#!/usr/bin/env bash
# The keyboard routes a desktop user tries, as real key events in a real X
# server: the opening text replaced by the first key, Alt+letter chords that
# type nothing, F10 and Alt into the File menu, the window's icon, and Ctrl
# shortcuts under single layouts with and without Latin letters, and under
# two at once.
# Usage: keyboard_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
begin_x_session

open_window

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

alt_highlights_file "after the commands"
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
# compares it with the last argument. Where they paste, the copy follows at
# once, and its end is seen as the program's taking the clipboard from xclip,
# which must own it before: the program pastes before it handles the next
# key, and a marker put on the clipboard meanwhile is what a slow program
# would paste. Usage: expect_at LETTER... EXPECTED
expect_at() {
  local expected=${*: -1} shown
  if [[ " ${*:1:$#-1} " == *" v "* ]]; then
    program_owns_clipboard && fail "$layout: the program owns the clipboard it is to paste from"
    press_at "${@:1:$#-1}" a c
    wait_until 10 "Ctrl at ${*:1:$#-1}, then at A and C, to paste and copy under $layout" \
      program_owns_clipboard
    shown=$(read_clipboard)
  else
    press_at "${@:1:$#-1}"
    shown=$(copy_at)
  fi
  [ "$shown" = "$expected" ] || fail "$layout: after Ctrl at ${*:1:$#-1} the text is '$shown'," \
    "not '$expected'"
}

# Without Latin letters, the places decide: paste, both commands, cut (the
# text box then empty: two pastes give the text twice), undo. The keys still
# type the layout's own letters. Beside the layouts whose places give letters
# are those where they give vowel signs, viramas, symbols, brackets (Syriac's
# ] and [ at Z and X) or nothing at all (Oriya's Z); each layout is named
# with what its key at E's place types (nothing, for et's dead key in later
# xkb-data). Two layouts, the first in use, as well: where us is one, Qt
# finds its Latin letters itself.
for layout in ru:у gr:ε il:ק ara:ث in:ा in/tam:ா in/ori:ା bd:ড np:े la:ຳ kh:េ mm:န \
  "et:$(typed_at_e_under_et)" mv:ެ sy/syc:ܖ cn/tib:ེ ru,us:у ru,gr:у us,ru:e; do
  letter=${layout#*:} layout=${layout%:*}
  set_layout "${layout%/*}" "$([[ $layout == */* ]] && echo "${layout#*/}")"
  set_clipboard "attack at dawn"
  expect_at a v "attack at dawn"
  expect_at e "MCGGDUDBQYRDOR"
  expect_at d "ATTACK AT DAWN"
  set_clipboard "(clipboard before the cut)"
  press_at a x
  wait_until 10 "Ctrl at the places of A and X to cut under $layout" program_owns_clipboard
  clipboard_holds "ATTACK AT DAWN" || fail "$layout: Ctrl at X cut '$(read_clipboard)'"
  # The cut text again, from xclip, for the pastes to be seen.
  set_clipboard "ATTACK AT DAWN"
  expect_at v v "ATTACK AT DAWNATTACK AT DAWN"
  expect_at z "ATTACK AT DAWN"
  # The whole text is selected: the key replaces it, or leaves it where it
  # types nothing.
  xdotool key "${place[e]}"
  shown=$(copy_at)
  [ "$shown" = "${letter:-ATTACK AT DAWN}" ] ||
    fail "$layout: the key at E's place leaves '$shown', not '${letter:-ATTACK AT DAWN}'"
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
  "(File $plain, then $highlighted); Ctrl shortcuts under ru, gr, il, ara, in, in/tam, in/ori," \
  "bd, np, la, kh, mm, et, mv, sy/syc, cn/tib, ru,us, ru,gr, us,ru, fr, de and Dvorak"
