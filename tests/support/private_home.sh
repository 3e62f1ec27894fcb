#!/usr/bin/env bash
# Runs a test with folders of its own for what a user's home, cache, settings
# and runtime folder hold, so that it reads and writes nothing of the caller's
# and nothing that a test beside it uses (without a runtime folder Qt takes
# /tmp/runtime-$USER, one path for every test). Exits with the test's status.
# Usage: private_home.sh COMMAND [ARGUMENT...]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/cache" "$work/config" "$work/data" "$work/state" \
  "$work/runtime" "$work/tmp"
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" \
  TMPDIR="$work/tmp"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
status=0
"$@" || status=$?
exit "$status"
