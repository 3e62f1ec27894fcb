#!/usr/bin/env bash
# Runs the fuzzer for a bounded time from the seed corpus and exits with its
# status, so a crash, a broken law (an abort), a slow input or running out of
# memory fails the test.
#
# Each run works in a folder of its own that it makes under WORK_DIR: the units
# it finds go there, never into the repository's seeds. The folder is kept
# when the fuzzer leaves a reproducer in it and removed otherwise; the script
# removes nothing else.
# Usage: run_fuzzer.sh FUZZER SEED_DIR SECONDS WORK_DIR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 FUZZER SEED_DIR SECONDS WORK_DIR" >&2; exit 2; }
fuzzer=$1 seeds=$2 seconds=$3 work=$4
[ -x "$fuzzer" ] || { echo "no fuzzer at $fuzzer" >&2; exit 2; }
[ -d "$seeds" ] || { echo "no seed folder at $seeds" >&2; exit 2; }

mkdir -p "$work"
run=$(mktemp -d "$work/run.XXXXXX")
mkdir "$run/corpus" "$run/artifacts"
log=$run/log

# libFuzzer adds new units to the first folder it is given: the scratch one.
# 13200 bytes are 6600 code units: enough to cross the 6553 limit. One input
# takes microseconds, so ten seconds on one is a hang.
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=13200 -len_control=20 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/artifacts/" \
  "$run/corpus" "$seeds" >"$log" 2>&1 || status=$?

sed -nE '/^(INFO: Loaded|#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)/p' "$log"
if [ "$status" -eq 0 ]; then
  rm -rf "$run"
  exit 0
fi

# The fuzzer's own report: the error, its stack and the summary line.
echo "--- the fuzzer exited with status $status; the end of its log:"
tail -n 60 "$log"
shopt -s nullglob
reproducers=("$run/artifacts"/*)
if [ ${#reproducers[@]} -eq 0 ]; then
  # Nothing to reproduce (the fuzzer did not start, say): the log above is all.
  rm -rf "$run"
  exit "$status"
fi
echo "--- full log: $log"
for unit in "${reproducers[@]}"; do
  echo "reproducer: $unit (run: $fuzzer $unit)"
done
exit "$status"
