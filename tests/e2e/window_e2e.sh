#!/usr/bin/env bash
# The built program in a real X server: pasted text, Ctrl+E and Ctrl+D as real
# key events, the result read back through the real clipboard, and a close
# request that ends the program with status 0.
# Usage: window_e2e.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
artefacts=$2
source "$(dirname "$0")/lib.sh"

# Whether the picture holds pixels of the Fusion style's selection colour.
shows_selection() {
  [ "$(convert "$1" -fill black +opaque '#308cc6' -format '%[fx:maxima]' info:)" != 0 ]
}
shows_no_selection() { ! shows_selection "$1"; }

begin_x_session
mkdir -p "$artefacts"

open_window

[ "$(copy_text)" = "The Text" ] || fail "the window does not open with 'The Text'"
paste_text "attack at dawn"
expect_after_key ctrl+e "MCGGDUDBQYRDOR"
# Reading the text back selected all of it; Ctrl+Home clears the selection
# for the screenshot.
still_screenshot "$window" "$work/selected.png" shows_selection
send_keys ctrl+Home
still_screenshot "$window" "$artefacts/window.png" shows_no_selection
expect_after_key ctrl+d "ATTACK AT DAWN"

close_window "$window"
wait_for_exit "the program"
echo "PASS: pasted text encrypted and decrypted by real keys; closed with status 0"
