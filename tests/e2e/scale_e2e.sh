#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 the window's client area is 1024 x 690 device pixels
# and the text box keeps its proportions: every edge found in a screenshot at
# scale 1 lies at twice the distance at scale 2.
# Usage: scale_e2e.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
artefacts=$2
source "$(dirname "$0")/lib.sh"
begin_x_session
mkdir -p "$artefacts"

# Gray level (0-255) of the screenshot's pixel at X Y.
gray() { gray_level "$shot" "$@"; }

# Whether the picture's top row is the menu bar's light gray: the window has
# been painted.
shows_menu_bar() {
  local shot=$1
  [ "$(gray 100 0)" -gt 190 ]
}

# Prints a window's width and height, the frame's top row and the gray levels
# at the left and right edges. It runs in a subshell of its own, so it ends the
# program itself if it fails, and keeps the program off its output, which the
# caller reads to its end.
measure() {
  local scale=$1
  trap 'kill "${app_pid:-}" 2>/dev/null || true' EXIT
  QT_SCALE_FACTOR=$scale "$program" >&2 2>/dev/null &
  app_pid=$!
  local window
  window=$(wait_for_window) || fail "no window at scale $scale"
  shot="$artefacts/window-scale-$scale.png"
  still_screenshot "$window" "$shot" shows_menu_bar
  read -r width height < <(xwininfo -id "$window" |
    awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  top=$(frame_top "$shot") || fail "no frame found in $shot"
  # The box is one pixel wider than the client area, so its right border lies
  # outside the window, and its bottom border is the window's last rows.
  right=$(gray $((width - 1)) $((height / 2)))
  left=$(gray 0 $((height / 2)))
  close_window "$window"
  wait_for_exit "the program at scale $scale"
  echo "$width $height $top $left $right"
}

read -r w1 h1 top1 left1 right1 < <(measure 1)
read -r w2 h2 top2 left2 right2 < <(measure 2)
echo "scale 1: window ${w1}x${h1}, client area from row $top1: ${w1}x$((h1 - top1))"
echo "scale 2: window ${w2}x${h2}, client area from row $top2: ${w2}x$((h2 - top2))"

[ "$w2" -eq 1024 ] && [ $((h2 - top2)) -eq 690 ] ||
  fail "client area at scale 2 is ${w2}x$((h2 - top2)), not 1024x690"
[ "$w2" -eq $((2 * w1)) ] && [ "$h2" -eq $((2 * h1)) ] && [ "$top2" -eq $((2 * top1)) ] ||
  fail "scale 2 is not twice scale 1"
for scale in 1 2; do
  left=left$scale right=right$scale
  [ "${!left}" -lt 250 ] || fail "no frame on the left edge at scale $scale"
  [ "${!right}" -eq 255 ] || fail "the box's right border shows inside the window at scale $scale"
done
echo "PASS: client area 1024x690 at scale 2, text box in proportion"
