#!/usr/bin/env bash
# Prints the instructions that one EncryptText plus one DecryptText cost on a
# 6553-character mixed text, counted by callgrind, in total and per character.
# Usage: bench/callgrind_cipher.sh [release build directory]
set -euo pipefail
build=${1:-"$(dirname "$0")/../build/release"}
binary="$build/bench/cipher_once"
[ -x "$binary" ] || { echo "no $binary: build the release preset first" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Only the two calls are counted, callees included; building the input is not.
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='cipher::EncryptText*' --toggle-collect='cipher::DecryptText*' \
  "$binary" 2>"$out/valgrind.log"
total=$(callgrind_annotate "$out/callgrind.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
echo "EncryptText + DecryptText, 6553 characters: $total instructions," \
  "$((total / 6553)) per character"
