#!/usr/bin/env bash
# The program's end on Wayland where it is likeliest to hang: closed through
# the compositor again and again (xdg_toplevel.close, what a title bar's close
# button sends) while it shares one CPU with a busy loop and the first of Qt's
# Wayland event threads runs at the lowest priority, so that the threads of
# Qt's shutdown run in the orders a loaded machine gives them. Every close
# must end the program with status 0 within 5 s of its window's going. All
# closes run; a failure counts those left running, with the stacks of the
# first one's threads, and those with another status.
# Usage: wayland_exit_stress.sh PROGRAM [CLOSES]
set -euo pipefail
program=$1
closes=${2:-40}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wayland_lib.sh"
begin_wayland_session

# The last CPU this test may run on, shared by the program and the loop.
cpus=$(taskset -pc $$ | sed 's/.*: //')
cpu=${cpus##*[,-]}
taskset -c "$cpu" bash -c 'while :; do :; done' &
also_stop+=("$!")

# The thread ids of the program's threads named WaylandEventThr, oldest first.
event_threads() {
  local task
  for task in /proc/"$app_pid"/task/*; do
    if [ "$(cat "$task/comm" 2>/dev/null)" = WaylandEventThr ]; then echo "${task##*/}"; fi
  done | sort -n
}

hung=0 failed=0 stacks=""
for ((close = 1; close <= closes; close++)); do
  start_program taskset -c "$cpu"
  thread=$(event_threads)
  thread=${thread%%$'\n'*}
  [ -n "$thread" ] || fail "the program on Wayland runs no WaylandEventThr thread"
  renice -n 19 -p "$thread" >/dev/null
  request_close
  if ! ended_in_time; then
    hung=$((hung + 1))
    [ -n "$stacks" ] || stacks=$(thread_stacks)
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
  elif [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    echo "close $close: the program ended with status $status: $(cat "$work/program.log")" >&2
  fi
done
echo "$hung of $closes closes left the program running 5 s after its window had gone;" \
  "$failed ended with a status other than 0"
[ "$hung" -eq 0 ] || fail "$hung of $closes closes left the program running; the first one's threads:"$'\n'"$stacks"
[ "$failed" -eq 0 ] || fail "$failed of $closes closes ended the program with a status other than 0"
echo "PASS: $closes closes through the compositor on a shared CPU, each ended with status 0 within 5 s"
