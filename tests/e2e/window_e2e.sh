#!/usr/bin/env bash
# The built program in a real X server: pasted text, Ctrl+E and Ctrl+D as real
# key events, the result read back through the real clipboard, and a close
# request that ends the program with status 0.
# Usage: window_e2e.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
artefacts=$2
source "$(dirname "$0")/lib.sh"
begin_x_session
mkdir -p "$artefacts"

"$program" &
app_pid=$!
window=$(wait_for_window) || fail "no window titled Morvane 2"
focus_window "$window"

[ "$(copy_text)" = "The Text" ] || fail "the window does not open with 'The Text'"
paste_text "attack at dawn"
expect_after_key ctrl+e "MCGGDUDBQYRDOR"
xdotool key ctrl+Home
sleep 0.3
import -window "$window" "$artefacts/window.png"
expect_after_key ctrl+d "ATTACK AT DAWN"

close_window "$window"
status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after the close request"
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS: pasted text encrypted and decrypted by real keys; closed with status 0"
