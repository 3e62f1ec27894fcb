#!/usr/bin/env bash
# Started where there is no display, the program says so in one line on stderr,
# prints nothing on stdout and exits with status 1. Where a display or a Qt
# platform is named, in the environment or in Qt's own arguments, the program
# leaves opening it to Qt, which fails here in its own words: none of those runs
# may say there is no display.
# Usage: no_display_test.sh PROGRAM
set -euo pipefail
program=$1
message="morvane2: found no display to open its window on: neither DISPLAY nor WAYLAND_DISPLAY names one"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ulimit -c 0 # Qt aborts in the last rows; no core files

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program with the given arguments in an environment of PATH, HOME and
# the given variables only, with a sanitized build's options passed on; sets
# status, out and err. Usage: run "NAME=VALUE ..." [ARGUMENT...]
run() {
  local kept=("PATH=$PATH" "HOME=$HOME") variables
  read -ra variables <<<"$1"
  shift
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || kept+=("$name=${!name}")
  done
  status=0
  timeout 30 env -i "${kept[@]}" "${variables[@]}" "$program" "$@" >"$work/out" 2>"$work/err" \
    </dev/null || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# No display: the one line, status 1.
for variables in "" "DISPLAY=" "WAYLAND_DISPLAY=" "DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM="; do
  run "$variables"
  what="with ${variables:-no variables}"
  [ "$status" -eq 1 ] || fail "$what the program exited with status $status, not 1; stderr: $err"
  [ -z "$out" ] || fail "$what the program printed on stdout: $out"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what stderr holds not one line but:"$'\n'"$err"
  [ "$err" = "$message" ] || fail "$what stderr reads '$err', not '$message'"
done

# A display or a platform is named: Qt's turn.
while read -r variables arguments; do
  read -ra arguments <<<"$arguments"
  run "${variables#-}" "${arguments[@]}"
  what="with ${variables#-} ${arguments[*]}"
  [ "$status" -ne 0 ] || fail "$what the program started without any display"
  [[ "$err" != *"found no display"* ]] || fail "$what the program did not leave it to Qt: $err"
done <<'ROWS' # variables, or - for none; then arguments
DISPLAY=:nowhere
WAYLAND_DISPLAY=nowhere
XDG_SESSION_TYPE=wayland
QT_QPA_PLATFORM=xcb
- -platform xcb
- --platform xcb
- -display :nowhere
- --display :nowhere
ROWS
echo "PASS: without a display one line on stderr and status 1; with one named, Qt's own report"
