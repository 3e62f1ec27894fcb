#!/usr/bin/env bash
# The manual page as a reader sees it at 80 columns, through groff and through
# man: the alphabet on one line, whole and unhyphenated, its space named in
# words, and not one warning from either formatter.
# Usage: manpage_test.sh PAGE GROFF MAN
set -euo pipefail
page=$1 groff=$2 man=$3
alphabet="ABCDEFGHIJKLMNOPQRSTUVWXYZ .,?!'"
# A fixed locale, and none of the reader's settings for man or groff.
for name in $(compgen -e); do
  case $name in LC_* | LANGUAGE | MAN* | GROFF_* | PAGER) unset "$name" ;; esac
done
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a formatter, stdout to $work/$1; anything on stderr is a failure.
render() {
  local name=$1
  shift
  "$@" >"$work/$name" 2>"$work/$name.err" || fail "$name exited with status $?: $(cat "$work/$name.err")"
  [ ! -s "$work/$name.err" ] || fail "$name warns:"$'\n'"$(cat "$work/$name.err")"
}

render groff-warnings "$groff" -man -ww -z "$page"
# -P-cbou: plain characters, no overstriking for bold or italics.
render groff "$groff" -man -Tutf8 -rLL=80n -P-cbou "$page"
MANWIDTH=80 render man "$man" --warnings -E UTF-8 -l "$page"

for name in groff man; do
  out="$work/$name"
  # Every line showing the start of the alphabet shows all of it and nothing else.
  lines=$(sed 's/^ *//; s/ *$//' "$out" | grep -F 'ABCDEFG' || true)
  [ -n "$lines" ] || fail "$name: the alphabet does not appear whole:"$'\n'"$(cat "$out")"
  [ "$lines" = "$alphabet" ] || fail "$name: the alphabet is broken or has company:"$'\n'"$lines"
  # Joined into one line, so that the words may wrap anywhere.
  words=$(tr -s ' \n' '  ' <"$out")
  [[ "$words" == *"the 26 capital letters, the space,"* ]] ||
    fail "$name: the page does not say in words that the alphabet holds the space"
done
echo "PASS: the alphabet shows whole on one line at 80 columns; no formatter warnings"
