#!/usr/bin/env bash
# Checks what run_fuzzer.sh promises besides its exit status, with stand-in
# fuzzers: a clean run leaves the caller's folder as it found it and the seeds
# untouched; a failing run exits with the fuzzer's status and names a
# reproducer that is still there; a failure with no reproducer leaves nothing.
# Usage: check_run_fuzzer.sh RUN_FUZZER STAND_IN_DIR
set -euo pipefail
runner=$1 stand_ins=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

seeds=$scratch/seeds work=$scratch/work
mkdir -p "$seeds" "$work"
echo seed >"$seeds/seed"
echo mine >"$work/callers-file"

"$runner" "$stand_ins/finds_a_unit.sh" "$seeds" 1 "$work" >"$scratch/clean.out" ||
  fail "a clean run failed: $(cat "$scratch/clean.out")"
[ "$(ls -A "$seeds")" = seed ] || fail "the seeds gained: $(ls -A "$seeds")"
[ "$(ls -A "$work")" = callers-file ] || fail "a clean run left: $(ls -A "$work")"

status=0
"$runner" "$stand_ins/finds_a_crash.sh" "$seeds" 1 "$work" >"$scratch/crash.out" || status=$?
[ "$status" -eq 77 ] || fail "a crash gave status $status, not the fuzzer's 77"
grep -q '^SUMMARY: stand-in: deadly signal' "$scratch/crash.out" || fail "the summary is not shown"
reproducer=$(sed -n 's/^reproducer: \([^ ]*\) .*/\1/p' "$scratch/crash.out")
[ -n "$reproducer" ] || fail "no reproducer named in: $(cat "$scratch/crash.out")"
[ "$(cat "$reproducer")" = crashing-input ] || fail "the reproducer $reproducer is not the input"
[ "$(cat "$work/callers-file")" = mine ] || fail "the caller's file was touched"

before=$(ls -A "$work")
status=0
"$runner" "$stand_ins/exits_1.sh" "$seeds" 1 "$work" >"$scratch/exit.out" || status=$?
[ "$status" -eq 1 ] || fail "a fuzzer exiting 1 gave status $status"
[ "$(ls -A "$work")" = "$before" ] || fail "a failure with no reproducer left: $(ls -A "$work")"

# A work folder that does not exist yet is made.
"$runner" "$stand_ins/finds_a_unit.sh" "$seeds" 1 "$scratch/new/work" >/dev/null ||
  fail "a run into a new work folder failed"
echo "run_fuzzer.sh: status, reproducer and folders as promised"
