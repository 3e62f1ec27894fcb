#!/usr/bin/env bash
# The Windows program's resources, read back from the exe: the icon at the
# sizes Windows asks for (16 to 64 pixels for 100 % to 200 % scale, 256 for
# Explorer's large views), the version (product name, version, the licence's
# holder) and the manifest.
# Usage: resources_test.sh PROGRAM.exe VERSION LICENSE
set -euo pipefail
exe=${1:?usage: $0 PROGRAM.exe VERSION LICENSE}
version=${2:?usage: $0 PROGRAM.exe VERSION LICENSE}
licence=${3:?usage: $0 PROGRAM.exe VERSION LICENSE}
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Explorer shows the first icon group.
wrestool --extract --type=group_icon "$exe" >"$work/icon.ico" 2>/dev/null && [ -s "$work/icon.ico" ] ||
  fail "$exe has no icon"
sizes=$(icotool --list "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || fail "the icon's sizes are $sizes"

# The version's strings, UTF-16 in the resource, a name and its value each.
wrestool --extract --raw --type=version "$exe" | iconv -f UTF-16LE -t UTF-8 | tr -c '[:print:]' '\n' |
  grep -v '^.\?$' >"$work/version" || fail "$exe has no version"
value() { grep -A1 -x "$1" "$work/version" | sed -n 2p; }
holder=$(sed -n 's/^Copyright (c) [0-9, -]* //p' "$licence" | head -n 1)
for expected in "ProductName=Morvane 2" "ProductVersion=$version" "FileVersion=$version" \
                "CompanyName=$holder" "OriginalFilename=morvane2.exe"; do
  name=${expected%%=*}
  [ "$(value "$name")" = "${expected#*=}" ] ||
    fail "the version's $name is '$(value "$name")', not '${expected#*=}'"
done
grep -qx "LegalCopyright" "$work/version" || fail "the version has no LegalCopyright"

wrestool --extract --raw --type=24 --name=1 "$exe" >"$work/manifest" 2>/dev/null && [ -s "$work/manifest" ] ||
  fail "$exe has no manifest"
grep -q 'requestedExecutionLevel level="asInvoker"' "$work/manifest" || fail "the manifest asks for elevation"
