#!/usr/bin/env bash
# Huge pastes with no line break, through real keys and the real clipboard:
# ten million characters of words, and a million letters and digits with no
# break opportunity at all. For each it prints the time the paste takes to
# show, the program's CPU once it has settled with the caret on screen and
# scrolled out of view (and how long the scroll takes to go quiet), a typed
# key's time to the screen, the time a command takes to refuse the text, and
# the time Ctrl+A then Delete takes to empty the box. It fails only past
# bounds far from the goals (bench/huge_paste_bench.sh prints those), such as a
# program that stays busy while nobody types.
# Usage: huge_paste_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
source "$here/lib.sh"
begin_x_session

# Bounds that only a regression crosses: a busy loop is 100 % of a core.
max_idle_percent=20
max_show_seconds=20
max_key_seconds=20
max_refuse_seconds=5
max_empty_seconds=5

# Most of the text box's height: the repaint of a whole new view, not of a line.
box_height=200

timing() { /usr/bin/python3 "$here/screen_timing.py" "$@"; }

# CPU time the program has used, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }

# Percent of one core the program uses over the next SECONDS seconds.
cpu_percent() {
  local before after
  before=$(ticks)
  sleep "$1"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$1" \
    'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# Waits until the program has used no CPU for 0.3 s, and prints the seconds
# that took; fails when it is still busy after SECONDS seconds. While a long paint runs the screen
# stays still, so a still screen alone does not show that the program is done.
wait_quiet() {
  local start=$EPOCHREALTIME end before
  end=$(wait_end "$1")
  note_step "the program to go quiet after the scroll"
  while :; do
    before=$(ticks)
    sleep 0.3
    [ "$(ticks)" -ne "$before" ] || break
    [ "$EPOCHSECONDS" -lt "$end" ] || fail "the program was still busy $1 s after the scroll"
  done
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}

# Whether A is at most B, both decimal numbers.
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

check() {
  local what=$1 value=$2 bound=$3
  at_most "$value" "$bound" || fail "$what: $value, over the bound of $bound"
}

# Ten million characters of words, one line.
words() {
  /usr/bin/python3 -c '
import sys
words = "attack at dawn and keep the plans of the northern fort well hidden "
sys.stdout.write((words * (10**7 // len(words) + 1))[:10**7])'
}

# A million letters and digits: no space, dash or slash to break a line at.
letters_and_digits() {
  /usr/bin/python3 -c '
import sys
run = "3f9a0c1be7d24a86"
sys.stdout.write((run * (10**6 // len(run)))[:10**6])'
}

"$program" 2>"$work/program.log" &
app_pid=$!
window=$(wait_for_window) || fail "no window titled Morvane 2"
focus_window "$window"

measure() {
  local name=$1 file=$2 length
  length=$(wc -c <"$file")
  xclip -selection clipboard -i <"$file"

  # The old text is short and selected first, so that the paste's own
  # repaint, as tall as the box, is timed.
  timing paint "$window" "$app_pid" 30 0 key "$(key_codes ctrl+a)" >/dev/null
  read -r _ shown < <(timing paint "$window" "$app_pid" 120 "$box_height" key "$(key_codes ctrl+v)")
  # The text's last line shows that all of it arrived. Copying all of it back
  # would test the toolkit's clipboard, which serves megabytes slowly.
  timing paint "$window" "$app_pid" 30 0 key "$(key_codes ctrl+End)" >/dev/null
  send_keys shift+Home
  local last
  last=$(copy_selection)
  [ ${#last} -gt 10 ] && [ "$(tail -c ${#last} "$file")" = "$last" ] ||
    fail "$name: the box does not end as the pasted text does: '$last'"
  timing paint "$window" "$app_pid" 30 0 key "$(key_codes ctrl+End)" >/dev/null

  # The goal is idle within 5 s of the paste key: measure from then on.
  at_most 5 "$shown" || sleep "$(awk -v s="$shown" 'BEGIN { print 5 - s }')"
  local on off
  on=$(cpu_percent 3)
  # The wheel scrolls the view away from the caret, which stays where it is.
  # The first scroll after the caret's paragraph has let go of its layout lays
  # it out again, which on a loaded machine outlasts the first change on screen.
  local scrolled
  timing paint "$window" "$app_pid" 30 0 mousemove --window "$window" 200 150 click --repeat 10 4 >/dev/null
  scrolled=$(wait_quiet 20)
  off=$(cpu_percent 3)

  local key refuse report selected deleted
  timing paint "$window" "$app_pid" 30 0 key "$(key_codes ctrl+End)" >/dev/null
  read -r _ key < <(timing paint "$window" "$app_pid" 60 "$box_height" key "$(key_codes x)")
  read -r refuse report < <(timing report 30 key "$(key_codes ctrl+e)")
  # Closed before the program has settled, the report can leave the window
  # inactive to Qt, which then ignores the commands' shortcuts.
  timing paint "$window" "$app_pid" 30 0 sleep 0 >/dev/null
  close_window "$report"
  focus_window "$window"
  read -r _ selected < <(timing paint "$window" "$app_pid" 30 "$box_height" key "$(key_codes ctrl+a)")
  read -r _ deleted < <(timing paint "$window" "$app_pid" 30 "$box_height" key "$(key_codes Delete)")
  expect_after_key Z Z
  local empty
  empty=$(awk -v a="$selected" -v b="$deleted" 'BEGIN { printf "%.3f", a + b }')

  echo "$name ($length characters):"
  printf '  %-34s %8s s\n' "shown after Ctrl+V" "$shown" \
    "scrolled away, quiet after" "$scrolled" \
    "a typed key shown after" "$key" "a command refused after" "$refuse" \
    "Ctrl+A, then Delete, shown after" "$empty"
  printf '  %-34s %8s %%\n' "idle CPU, caret on screen" "$on" "idle CPU, caret scrolled away" "$off"
  check "$name: seconds to show" "$shown" "$max_show_seconds"
  check "$name: idle CPU, caret on screen" "$on" "$max_idle_percent"
  check "$name: idle CPU, caret scrolled away" "$off" "$max_idle_percent"
  check "$name: seconds a typed key takes to show" "$key" "$max_key_seconds"
  check "$name: seconds a command takes to refuse" "$refuse" "$max_refuse_seconds"
  check "$name: seconds to empty" "$empty" "$max_empty_seconds"
}

words >"$work/words"
letters_and_digits >"$work/letters-and-digits"
measure "words, one line" "$work/words"
measure "letters and digits, no break" "$work/letters-and-digits"

close_window "$window"
wait_for_exit "the program"
echo "PASS: huge pastes show, idle and empty within the bounds"
