#!/usr/bin/env bash
# The key that takes a paragraph of words across the commands' limit of 6,553
# characters, and the Backspace that brings it back, typed with real keys: the
# paragraph keeps wrapping at word boundaries, so the screen changes by what
# the key changes, a few hundred pixels. For each key it prints the pixels
# that changed, the time to the screen and the processor time the program
# spent, the median of the rounds; it saves screenshots of words at 6,554,
# 100,000 and 10,000,000 characters.
# Usage: limit_key_e2e.sh PROGRAM ARTEFACT_DIR [ROUNDS [TITLE]]
#   ROUNDS of the key and its Backspace, 1 unless given; TITLE the window's,
#   "Morvane 2" unless given. With ARTEFACT_DIR empty, no screenshots.
set -euo pipefail
program=$1
artefacts=${2:-}
rounds=${3:-1}
title=${4:-Morvane 2}
here=$(dirname "$0")
source "$here/lib.sh"
begin_x_session

# A letter changes about 120 pixels; the whole view laid out again, 54,000.
max_pixels=1000

timing() { /usr/bin/python3 "$here/screen_timing.py" "$@"; }

# Words, the first ARGUMENT characters of them, the last a space.
words() {
  /usr/bin/python3 -c '
import sys
n = int(sys.argv[1])
words = "attack at dawn and keep the plans of the northern fort well hidden "
sys.stdout.write((words * (n // len(words) + 1))[:n - 1] + " ")' "$1"
}

# Processor time of all the program's threads so far, in nanoseconds.
cpu_ns() { awk '{ s += $1 } END { printf "%d", s }' /proc/"$app_pid"/task/*/schedstat; }

# Pastes FILE over the whole text and waits until the program has shown it
# and gone quiet.
paste_file() {
  xclip -selection clipboard -i <"$1"
  timing paint "$window" "$app_pid" 30 0 key "$(key_codes ctrl+a)" >/dev/null
  timing paint "$window" "$app_pid" 120 200 key "$(key_codes ctrl+v)" >/dev/null
}

# Pixels that differ between two pictures. compare exits with 1 where they
# differ; any other failure (a picture it cannot read) fails the test rather
# than counting as no change.
changed_pixels() {
  local counted status=0
  counted=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || status=$?
  [ "$status" -le 1 ] || fail "compare could not compare $1 with $2: $counted"
  awk '{ printf "%d", $1 }' <<<"$counted"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Types KEY with the view still, and prints the pixels it changed, the
# seconds to its first repaint and the milliseconds of processor time until
# the screen settled. Saves the picture after it to FILE.
measure_key() {
  local key=$1 file=$2 before after shown pixels
  still_screenshot "$window" "$work/before.png"
  before=$(cpu_ns)
  read -r shown _ < <(timing paint "$window" "$app_pid" 30 16 key "$(key_codes "$key")")
  after=$(cpu_ns)
  still_screenshot "$window" "$file"
  pixels=$(changed_pixels "$work/before.png" "$file")
  echo "$pixels $shown $(awk -v n=$((after - before)) 'BEGIN { printf "%.2f", n / 1e6 }')"
}

"$program" 2>"$work/program.log" &
app_pid=$!
window=$(wait_for_window "$title") || fail "no window titled $title"
focus_window "$window"

words 6553 >"$work/limit"
paste_text "$(cat "$work/limit")"
send_keys ctrl+End

: >"$work/typed"
: >"$work/deleted"
for ((round = 0; round < rounds; round++)); do
  measure_key x "$work/over.png" >>"$work/typed"
  measure_key BackSpace "$work/back.png" >>"$work/deleted"
done
[ "$(copy_text)" = "$(cat "$work/limit")" ] || fail "after the rounds the text is not the one pasted"

report() {
  local what=$1 file=$2 pixels shown cpu
  pixels=$(cut -d' ' -f1 "$file" | median)
  shown=$(cut -d' ' -f2 "$file" | median)
  cpu=$(cut -d' ' -f3 "$file" | median)
  printf '  %-28s %6d pixels changed, shown after %s s, %6s ms of processor time\n' \
    "$what" "$pixels" "$shown" "$cpu"
  awk -v m="$max_pixels" '{ if ($1 > m) exit 1 }' "$file" ||
    fail "$what changed $(sort -n "$file" | tail -n 1 | cut -d' ' -f1) pixels, more than $max_pixels"
}
echo "$title, the key across the limit (median of $rounds):"
report "x, 6,553 to 6,554" "$work/typed"
report "Backspace, 6,554 to 6,553" "$work/deleted"

if [ -n "$artefacts" ]; then
  mkdir -p "$artefacts"
  send_keys ctrl+End x
  still_screenshot "$window" "$artefacts/words-6554.png"
  for length in 100000 10000000; do
    words "$length" >"$work/words"
    paste_file "$work/words"
    still_screenshot "$window" "$artefacts/words-$length.png"
  done
fi

close_window "$window"
wait_for_exit "the program"
echo "PASS: the key across the limit changed at most $max_pixels pixels"
