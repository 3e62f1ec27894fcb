#!/usr/bin/env bash
# The built program on Qt's native Wayland platform, under a real compositor:
# sway's headless backend, with its own socket and runtime folder. What the
# compositor sees: the toplevel's title and app id (the desktop entry's name,
# so a shell matches window and launcher), the window at its own size with
# the client area 512 x 345 below the menu bar, Ctrl+E and Ctrl+D as real key
# events (virtual-keyboard protocol) with the text read back through the
# Wayland clipboard, also under single Dvorak layouts and layouts without
# Latin letters (ru, gr, il, ara, in, in/tam, in/ori, bd, np, la, kh, mm, et,
# mv, sy/syc, cn/tib),
# and a close request from the compositor that ends the
# program with status 0 within 5 s of its window's going.
# Usage: wayland_e2e.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
artefacts=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wayland_lib.sh"
mkdir -p "$artefacts"
begin_wayland_session

# One virtual keyboard for the whole test, on the seat before the window
# maps, as a real keyboard is. (A wtype call is a keyboard of its own that
# comes and goes: the compositor then moves the focus out and back in, and
# a slow program can take a key in while its window is not yet active again,
# so that a shortcut goes unseen.)
coproc keyboard { "${client[@]}" /usr/bin/python3 "$here/virtual_keyboard.py" "$socket" 2>"$work/keyboard.log"; }
keyboard_pid=$keyboard_PID
also_stop+=("$keyboard_pid")
keyboard_ok() { read -r -t 10 reply <&"${keyboard[0]}" && [ "$reply" = ok ]; }
keyboard_ok || fail "no virtual keyboard: $(cat "$work/keyboard.log")"
# Presses chords such as ctrl+e, once the compositor has them.
keys() {
  echo "$*" >&"${keyboard[1]}"
  keyboard_ok || fail "the virtual keyboard stopped: $(cat "$work/keyboard.log")"
}
clipboard() { "${client[@]}" wl-paste --no-newline 2>/dev/null || true; }
clipboard_filled() {
  shown=$(clipboard)
  [ -n "$shown" ]
}
# Presses the chords given, then Ctrl+A and Ctrl+C, and sets $shown to what
# the clipboard then holds. It is emptied first, so what it holds next is that
# copy; the one keyboard keeps the keys in their order. $copy_keys are the
# keys that copy, by their US places.
copy_keys="ctrl+a ctrl+c"
copy_after() {
  "${client[@]}" wl-copy --clear
  keys "$@" $copy_keys
  poll clipboard_filled || fail "nothing reached the clipboard after: $* $copy_keys"
}
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
expect_after() {
  copy_after "$1"
  [ "$shown" = "$2" ] || fail "after $1 the text is '$shown', not '$2'"
}

# First run: what the compositor sees, and the end on its close request.
start_program
echo "compositor sees: title '$title', app id '$app_id', $floating, ${width}x$height at $x,$y"
[ "$title" = "Morvane 2" ] || fail "the window's title is '$title'"
[ "$app_id" = org.morvane.morvane2 ] || fail "the window's app id is '$app_id'"
# The menu bar's height: the first row, down column 100, of the text box's
# frame, darker than anything the menu bar draws there.
shot="$artefacts/wayland-window.png"
frame_drawn() {
  "${client[@]}" grim -g "$x,$y ${width}x$height" "$shot"
  top=$(frame_top "$shot")
}
poll frame_drawn || fail "no text box frame in $shot"
echo "client area from row $top: ${width}x$((height - top))"
[ "$width" -eq 512 ] && [ $((height - top)) -eq 345 ] ||
  fail "client area is ${width}x$((height - top)), not 512x345"
request_close
expect_clean_exit

# Second run: real keys, the text read back through the clipboard.
start_program
copy_after
[ "$shown" = "The Text" ] || fail "the window does not open with 'The Text' but '$shown'"
copy_after ctrl+a a t t a c k space a t space d a w n
[ "$shown" = "attack at dawn" ] || fail "the typed text reads '$shown'"
expect_after ctrl+e "MCGGDUDBQYRDOR"
expect_after ctrl+d "ATTACK AT DAWN"

# Single layouts without Latin letters: Ctrl with the keys at the US places
# of the letters runs both commands, cuts (the text box then empty: two
# pastes give the text twice), pastes and undoes; the keys alone type the
# layout's letters. Beside the layouts whose places give letters are those
# where they give vowel signs, viramas, symbols, brackets (Syriac's ] and [
# at Z and X) or nothing at all (Oriya's Z); each layout is named with what
# its key at E's place types (nothing, for et's dead key in later xkb-data).
# Two layouts, the first in use, as well: where us is one, Qt finds its Latin
# letters itself.
for layout in ru:у gr:ε il:ק ara:ث in:ा in/tam:ா in/ori:ା bd:ড np:े la:ຳ kh:េ mm:န \
  "et:$(typed_at_e_under_et)" mv:ެ sy/syc:ܖ cn/tib:ེ ru,us:у ru,gr:у us,ru:e; do
  letter=${layout#*:} layout=${layout%:*}
  keys "layout $layout"
  expect_after ctrl+e "MCGGDUDBQYRDOR"
  expect_after ctrl+d "ATTACK AT DAWN"
  keys ctrl+a ctrl+x
  poll clipboard_is "ATTACK AT DAWN" || fail "$layout: Ctrl at X cut '$(clipboard)'"
  keys ctrl+v ctrl+v ctrl+a ctrl+c
  poll clipboard_is "ATTACK AT DAWNATTACK AT DAWN" ||
    fail "$layout: after the cut two pastes copy as '$(clipboard)'"
  expect_after ctrl+z "ATTACK AT DAWN"
  if [ -n "$letter" ]; then
    expect_after "ctrl+a e" "$letter"
    expect_after ctrl+z "ATTACK AT DAWN"
  else
    expect_after "ctrl+a e" "ATTACK AT DAWN"
  fi
done
# Dvorak: the letter decides. Ctrl at the places of E and Z (. and ;) does
# nothing, each seen on its own (an encryption and an undo after it would
# leave the text as it was); Ctrl at D's place, which gives e, encrypts. C
# is at I's place.
keys "layout us/dvorak"
copy_keys="ctrl+a ctrl+i"
expect_after ctrl+e "ATTACK AT DAWN"
expect_after ctrl+z "ATTACK AT DAWN"
expect_after ctrl+d "MCGGDUDBQYRDOR"
request_close
expect_clean_exit
echo "PASS: on Wayland, title and app id seen, client area 512x345, keys and clipboard work (also under ru, gr, il, ara, in, in/tam, in/ori, bd, np, la, kh, mm, et, mv, sy/syc, cn/tib, ru,us, ru,gr, us,ru, Dvorak)," \
  "closed by the compositor with status 0"
