#!/usr/bin/env bash
# Runs a cross-built Windows test program under Wine, as ctest's emulator
# (CROSSCOMPILING_EMULATOR): in PREFIX, a Wine prefix of the build's own made
# on first use, with each FOLDER, where the program's DLLs are, on its PATH.
# Usage: run_under_wine.sh PREFIX FOLDER[:FOLDER...] PROGRAM.exe [ARGUMENT...]
set -euo pipefail
prefix=${1:?usage: $0 PREFIX FOLDERS PROGRAM [ARGUMENT...]}
folders=${2:?usage: $0 PREFIX FOLDERS PROGRAM [ARGUMENT...]}
shift 2
# Debian's wine64 package keeps its programs out of PATH.
export PATH=/usr/lib/wine:$PATH
# Without the .NET and HTML engines that Wine would offer to download, and
# without menu entries written into the user's desktop.
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all \
  WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
# Wine's drive Z: is the root folder.
winepath=
IFS=: read -ra dirs <<<"$folders"
for dir in "${dirs[@]}"; do winepath+="Z:${dir//\//\\};"; done
export WINEPATH=$winepath

# Tests run side by side: the first makes the prefix, the others wait for it.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
  rm -rf "$prefix"
  wine64 wineboot --init >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
  wineserver --wait
fi
flock -u 9
exec 9>&-
exec wine64 "$@"
