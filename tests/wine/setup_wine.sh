#!/usr/bin/env bash
# The setup program and the zip under Wine, in a new prefix of the test's
# own: a silent install (/S) puts the zip's folder, file for file, into
# Program Files\Morvane 2, with the Start menu shortcut and the Apps &
# features entry; a silent uninstall removes all of it and leaves every
# other file of the prefix's drive as it was.
# Usage: tests/wine/setup_wine.sh SETUP.exe ZIP
set -euo pipefail
setup=$(readlink -f "${1:?usage: $0 SETUP.exe ZIP}")
zip=$(readlink -f "${2:?usage: $0 SETUP.exe ZIP}")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset DISPLAY WAYLAND_DISPLAY
export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all \
  WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
timeout 120 wine64 wineboot --init >"$work/wineboot.log" 2>&1 ||
  fail "wineboot did not make the prefix: $(tail -3 "$work/wineboot.log")"
timeout 60 wineserver --wait
drive=$WINEPREFIX/drive_c
installed="$drive/Program Files/Morvane 2"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane 2'
# The drive's files but the temporary ones, with their sizes.
drive_files() { (cd "$drive" && find . -path './users/*/Temp' -prune -o -printf '%y %s %p\n' | LC_ALL=C sort); }
drive_files >"$work/before"

timeout 60 wine64 "$setup" /S || fail "the silent install ended with status $?"
timeout 60 wineserver --wait
[ -f "$installed/morvane2.exe" ] || fail "no morvane2.exe in Program Files\\Morvane 2"
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip")
folder=$(find "$work/unzipped" -mindepth 1 -maxdepth 1)
[ "$(find "$work/unzipped" -mindepth 1 -maxdepth 1 | wc -l)" -eq 1 ] || fail "the zip holds more than one folder"
diff <(cd "$folder" && find . -type f | LC_ALL=C sort) \
     <(cd "$installed" && find . -type f ! -name Uninstall.exe | LC_ALL=C sort) ||
  fail "the installed files (right) are not the zip's (left)"
while read -r file; do
  cmp -s "$folder/$file" "$installed/$file" || fail "the installed $file differs from the zip's"
done < <(cd "$folder" && find . -type f)
[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Morvane 2.lnk" ] ||
  fail "no Start menu shortcut Morvane 2"
wine64 reg query "$key" >"$work/entry" 2>/dev/null || fail "no Apps & features entry"
for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString; do
  grep -q "^ *$value " "$work/entry" || fail "the Apps & features entry has no $value: $(cat "$work/entry")"
done
grep -q '^ *DisplayVersion *REG_SZ *2\.0\.0' "$work/entry" || fail "the entry's version is not 2.0.0"

timeout 60 wine64 "$installed/Uninstall.exe" /S || fail "the silent uninstall ended with status $?"
# The uninstaller copies itself to a temporary folder and runs from there.
timeout 60 wineserver --wait
[ ! -e "$installed" ] || fail "the uninstaller left: $(cd "$installed" && find . -mindepth 1)"
! wine64 reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the Apps & features entry"
drive_files >"$work/after"
diff "$work/before" "$work/after" || fail "the drive's files changed (> after the uninstall)"
