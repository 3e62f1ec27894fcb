#!/usr/bin/env bash
# Runs the fuzzer for a bounded time from the seed corpus, keeping what it finds
# in a scratch corpus so that the repository's seeds stay as they are.
# Usage: run_fuzzer.sh FUZZER SEED_DIR SECONDS WORK_DIR
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 work=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
# 13200 bytes are 6600 code units: enough to cross the 6553 limit.
"$fuzzer" -max_total_time="$seconds" -max_len=13200 -len_control=20 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" 2>&1 | tee "$work/log" |
  grep -E '^(INFO: Loaded|#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|==[0-9]+==ERROR|SUMMARY)' || true
exit "${PIPESTATUS[0]}"
