#!/usr/bin/env bash
# How the program starts where it cannot open its window. With no display at
# all, or with a display named in the environment or in Qt's -display
# argument that cannot be reached, it says so in one line on stderr naming
# what it could not open, prints nothing on stdout and exits with status 1.
# Where Qt fails for another reason (only a platform chosen and no display
# named, a platform that does not exist, no platform plugins installed), it
# passes on Qt's reason in a line or two, without Qt's advice to reinstall,
# and exits with status 1, not in Qt's abort. What Qt says on a start that
# succeeds reaches stderr as the window opens, not later.
# Usage: display_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill ${pid:-} 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/home" # a runtime folder that holds no socket
ulimit -c 0 # should Qt abort after all, no core files
[ ! -e /tmp/.X11-unix/X9999 ] || { echo "FAIL: an X server listens on :9999 here" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program ($run_program) with the given arguments in an environment
# of PATH, an empty home, the empty runtime folder, a UTF-8 locale (without
# one, Qt from 6.5 on warns of it first) and the given variables only, with a sanitized build's options passed on; sets status, out and err.
# Usage: run "NAME=VALUE ..." [ARGUMENT...]
run_program=$program
run() {
  local kept=("PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/runtime" "LANG=C.UTF-8") variables
  read -ra variables <<<"${1//,/ }"
  shift
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!name:-}" ] || kept+=("$name=${!name}")
  done
  status=0
  timeout 30 env -i "${kept[@]}" "${variables[@]}" "$run_program" "$@" >"$work/out" 2>"$work/err" \
    </dev/null || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

none="morvane2: found no display to open its window on: neither DISPLAY nor WAYLAND_DISPLAY names one"
x11="morvane2: could not open the X11 display :9999"
wayland="morvane2: could not open the Wayland display nonexist"
both="morvane2: could open neither the Wayland display nonexist nor the X11 display :9999"
session="morvane2: could not open the Wayland session's default display wayland-0"
# Qt's last line on a failed start, once its advice to reinstall is gone.
no_plugin="This application failed to start because no Qt platform plugin could be initialized."

# Qt's reason: status 1, one or two lines on stderr, the last Qt's own.
# Usage: expect_qt_reason WHAT [REASON]: REASON, when given, is the first line.
expect_qt_reason() {
  [ "$status" -eq 1 ] || fail "$1 the program exited with status $status, not 1; stderr: $err"
  [[ "$err" != morvane2:* ]] || fail "$1 the program did not pass on Qt's reason: $err"
  local lines
  lines=$(wc -l <"$work/err")
  [ "$lines" -ge 1 ] && [ "$lines" -le 2 ] || fail "$1 stderr holds $lines lines:"$'\n'"$err"
  [ "$(tail -n 1 <<<"$err")" = "$no_plugin" ] || fail "$1 stderr does not end in Qt's reason: $err"
  [ -z "${2:-}" ] || [ "$(head -n 1 <<<"$err")" = "$2" ] ||
    fail "$1 stderr does not begin with '$2': $err"
}
# Each row: the variables, or - for none; the arguments, or - for none; the
# line expected on stderr, or qt for Qt's own report.
while read -r variables arguments expected; do
  [ "$variables" = - ] && variables=""
  [ "$arguments" = - ] && arguments=""
  read -ra arguments <<<"${arguments//,/ }"
  run "$variables" "${arguments[@]}"
  what="with ${variables:-no variables} ${arguments[*]}"
  [ -z "$out" ] || fail "$what the program printed on stdout: $out"
  if [ "$expected" = qt ]; then
    expect_qt_reason "$what"
    continue
  fi
  [ "$status" -eq 1 ] || fail "$what the program exited with status $status, not 1; stderr: $err"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what stderr holds not one line but:"$'\n'"$err"
  [ "$err" = "${!expected}" ] || fail "$what stderr reads '$err', not '${!expected}'"
done <<'ROWS'
- - none
DISPLAY= - none
WAYLAND_DISPLAY= - none
DISPLAY=,WAYLAND_DISPLAY=,QT_QPA_PLATFORM= - none
DISPLAY=:9999 - x11
WAYLAND_DISPLAY=nonexist - wayland
XDG_SESSION_TYPE=wayland - session
DISPLAY=:9999,WAYLAND_DISPLAY=nonexist - both
DISPLAY=:9999,XDG_SESSION_TYPE=wayland,WAYLAND_DISPLAY=nonexist - both
- -display,:9999 x11
- --display,:9999 x11
QT_QPA_PLATFORM=xcb,DISPLAY=:9999,WAYLAND_DISPLAY=nonexist - x11
QT_QPA_PLATFORM=xcb:nomitshm,DISPLAY=:9999 - x11
QT_QPA_PLATFORM=wayland,DISPLAY=:9999,WAYLAND_DISPLAY=nonexist - wayland
DISPLAY=:9999,WAYLAND_DISPLAY=nonexist -platform,xcb x11
QT_QPA_PLATFORM=xcb - qt
QT_QPA_PLATFORM=bogus,DISPLAY=:9999 - qt
QT_QPA_PLATFORM=bogus - qt
- -platform,xcb qt
- --platform,xcb qt
ROWS
# A platform that does not exist: Qt's reason names it.
run "QT_QPA_PLATFORM=doesnotexist,DISPLAY=:9999"
expect_qt_reason "with a platform that does not exist" \
  'qt.qpa.plugin: Could not find the Qt platform plugin "doesnotexist" in ""'

# Without its platform plugins (a qt.conf beside a copy of the program points
# Qt elsewhere), a display named is not the reason: Qt's is.
mkdir "$work/hidden"
cp "$program" "$work/hidden/"
printf '[Paths]\nPlugins=%s\n' "$work/no-plugins" >"$work/hidden/qt.conf"
run_program=$work/hidden/$(basename "$program")
for variables in DISPLAY=:9999 QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=nonexist; do
  run "$variables"
  expect_qt_reason "without platform plugins, with $variables" \
    "qt.qpa.plugin: Could not find the Qt platform plugin \"$([[ $variables == *wayland* ]] && echo wayland || echo xcb)\" in \"\""
done
run_program=$program

# Qt falls back from a platform it lacks to the next one and warns, as the
# program starts; the warning is on stderr while the program runs.
env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "QT_QPA_PLATFORM=nowhere;offscreen" \
  "$program" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
warning='Could not find the Qt platform plugin "nowhere"'
for _ in $(seq 200); do
  grep -qF "$warning" "$work/err" && break
  kill -0 "$pid" 2>/dev/null || fail "the program on the fallback platform ended: $(cat "$work/err")"
  sleep 0.05
done
grep -qF "$warning" "$work/err" || fail "Qt's warning was not on stderr 10 s after the start: $(cat "$work/err")"
kill -0 "$pid" 2>/dev/null || fail "the program on the fallback platform ended: $(cat "$work/err")"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "PASS: with no display, or one named that cannot be opened, one line on stderr and status 1;" \
  "with only a platform chosen, Qt's own report; Qt's warnings as the window opens"
