#!/usr/bin/env bash
# The program opens no file for writing and no socket but those to the display
# server and D-Bus: a run with both commands, traced by strace, in a D-Bus
# session as on a desktop.
# Usage: syscalls_e2e.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
begin_x_session

# fontconfig rewrites a cache it finds stale, as after fonts were installed
# (on a fresh Debian 12, xfonts-base is set up after fontconfig's trigger ran).
# The first program to start then writes it; this brings the caches up to
# date first, so that every write the trace shows is the program's own.
fc-cache

start_session_bus
# LeakSanitizer cannot run under ptrace; a sanitized build skips it here.
ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat,creat,socket,connect -o "$work/trace" "$program" 2>/dev/null &
app_pid=$!
window=$(wait_for_window) || fail "no window"
focus_window "$window"
paste_text "attack at dawn"
expect_after_key ctrl+e "MCGGDUDBQYRDOR"
expect_after_key ctrl+d "ATTACK AT DAWN"
close_window "$window"
wait_for_exit "the traced program"

trace="$work/trace"
bus_path=$(sed -n 's/^unix:path=\([^,]*\).*/\1/p' <<<"$DBUS_SESSION_BUS_ADDRESS")

# Files opened for writing, /dev/null aside.
writes=$(grep -E '(open|openat|creat)\(' "$trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|creat\(' |
  grep -v '"/dev/null"' || true)
[ -z "$writes" ] || fail "files opened for writing:"$'\n'"$writes"

# Sockets other than local ones.
families=$(grep -E ' socket\(' "$trace" | grep -v 'socket(AF_UNIX' || true)
[ -z "$families" ] || fail "non-local sockets:"$'\n'"$families"

# Local connections: the X server, D-Bus (session or system bus), and glibc's
# name-service cache, which it asks when looking up the user.
peers=$(grep -E ' connect\(' "$trace" | grep -oE 'sun_path=@?"[^"]*"' |
  sed -E 's/^sun_path=@?"//; s/"$//' | sort -u)
while read -r peer; do
  [ -n "$peer" ] || continue
  case "$peer" in
    /tmp/.X11-unix/X*) ;;
    /run/dbus/system_bus_socket | /var/run/dbus/system_bus_socket) ;;
    /var/run/nscd/socket | /run/nscd/socket) ;;
    "${bus_path#@}") ;;
    *) fail "connection to $peer" ;;
  esac
done <<<"$peers"
echo "PASS: no file opened for writing; connections only to: $(echo $peers)"
