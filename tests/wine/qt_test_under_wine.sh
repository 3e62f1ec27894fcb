#!/usr/bin/env bash
# Runs a cross-built Qt Test program under Wine, as ctest's emulator, through
# run_under_wine.sh: Qt Test's log reaches no pipe from under Wine, so the
# program writes it to a file, which is printed when the program ends.
# Usage: qt_test_under_wine.sh PREFIX FOLDER[:FOLDER...] PROGRAM.exe [ARGUMENT...]
set -uo pipefail
prefix=${1:?usage: $0 PREFIX FOLDERS PROGRAM [ARGUMENT...]}
folders=${2:?usage: $0 PREFIX FOLDERS PROGRAM [ARGUMENT...]}
program=${3:?usage: $0 PREFIX FOLDERS PROGRAM [ARGUMENT...]}
shift 3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
bash "$(dirname "$0")/run_under_wine.sh" "$prefix" "$folders" "$program" "$@" -o "Z:${log},txt"
status=$?
cat "$log"
exit "$status"
