#!/usr/bin/env bash
# Installs what is missing, builds Qt for Windows once (scripts/build-windows-qt.sh),
# cross-builds the program and makes, in build/windows/,
#   morvane2-<version>-windows-x86_64.zip        one folder that runs from where it is unzipped
#   morvane2-<version>-windows-x86_64-setup.exe  the 64-bit setup program (NSIS)
# both with the licences and notices of what they hold, the binaries stripped.
# The same commit gives the same files, byte for byte: the PE files hold no
# link time, every file's date is SOURCE_DATE_EPOCH (the last commit's time
# unless set), and the zip lists its files in one order. Everything is made
# in a temporary folder and moved into build/windows/ at the end: a failed
# run leaves there what was there before.
# Environment: SOURCE_DATE_EPOCH; CMAKE_BUILD_PARALLEL_LEVEL, the jobs of the
# builds (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."
# The Windows build is Debian 13's: elsewhere, this runs in a Debian 13 root.
[ -n "${MORVANE_ON_DEBIAN_13:-}" ] || exec scripts/on-debian-13.sh scripts/package-windows.sh "$@"
fail() { echo "package-windows.sh: $*" >&2; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || fail "not in a git clone; set SOURCE_DATE_EPOCH"
fi
export SOURCE_DATE_EPOCH
umask 0022
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

scripts/build-windows-qt.sh
cmake --preset windows >/dev/null || fail "the windows preset did not configure"
cmake --build --preset windows --parallel "$jobs" || fail "the program did not build for Windows"

version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
name=morvane2-$version-windows-x86_64
qt=$(readlink -f build/windows-qt)
copyright=$(grep -m1 '^Copyright ' LICENSE)
holder=$(sed 's/^Copyright (c) [0-9, -]* //' <<<"$copyright")

mkdir -p build
stage=$(mktemp -d build/windows.new.XXXXXX)
trap 'rm -rf --one-file-system "$stage"' EXIT
folder=$stage/$name
cmake --install build/windows-program --prefix "$folder" >/dev/null || fail "cmake --install failed"
find "$folder" -name '*.exe' -o -name '*.dll' | while read -r binary; do
  x86_64-w64-mingw32-strip --strip-unneeded "$binary" || fail "cannot strip $binary"
done

# The licences of what the folder holds, and where their sources are.
mkdir "$folder/licences"
cp LICENSE "$folder/licences/Morvane2-LICENSE.txt"
cp "$qt"/licences/* "$folder/licences/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licences/gcc-mingw-w64-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$folder/licences/mingw-w64-copyright.txt"
# The source package a binary package was built from, and the binary's version.
source_of() { dpkg-query -W -f='${source:Package} ${source:Version} (of $1 ${Version})' "$1"; }
qt_source=$(sed -n 's/^qt6-base //p' "$qt/key.txt")
qt_options=$(sed -n 's/^options //p' "$qt/key.txt")
{
  echo "Morvane 2 $version for 64-bit Windows"
  echo
  echo "Morvane 2 is under the MIT licence: Morvane2-LICENSE.txt."
  echo
  echo "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll and"
  echo "styles\\qmodernwindowsstyle.dll are Qt $(cut -d+ -f1 <<<"$qt_source"), under the GNU Lesser"
  echo "General Public License version 3 (LGPL-3.0-only.txt, which builds on"
  echo "GPL-3.0-only.txt). qt6-base-copyright.txt lists the copyright and licence"
  echo "of every part of it, the third-party code it bundles included. Their"
  echo "source is Debian's qt6-base source package, version $qt_source,"
  echo "which 'apt-get source qt6-base=$qt_source' fetches; Morvane 2's"
  echo "scripts/build-windows-qt.sh built it with these options:"
  echo "  $qt_options"
  echo "The program loads these DLLs from its folder: a build of your own of the"
  echo "same Qt release, put in their place, is used instead."
  echo
  echo "libgcc_s_seh-1.dll, libstdc++-6.dll and libssp-0.dll are GCC's runtime"
  echo "libraries, under the GNU General Public License version 3 with the GCC"
  echo "Runtime Library Exception (gcc-mingw-w64-copyright.txt); their source is"
  echo "Debian's $(source_of gcc-mingw-w64-x86-64-posix-runtime) source package."
  echo "libwinpthread-1.dll is MinGW-w64's winpthreads library, under the terms"
  echo "in mingw-w64-copyright.txt; its source is Debian's"
  echo "$(source_of mingw-w64-x86-64-dev) source package."
} | sed 's/$/\r/' >"$folder/licences/NOTICE.txt"

# Dates and modes that do not depend on when or by whom the folder was made.
find "$folder" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$folder" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# The zip: its entries in one order, no directory entries but the folder's
# own paths, no extra attributes (uid, gid, Unix times), dates in UTC.
(cd "$stage" && find "$name" -type f | LC_ALL=C sort |
   TZ=UTC zip -q -X -D -9 -@ "$name.zip") || fail "zip failed"

# The setup program, from include files naming each file of the folder.
nsh=$stage/nsh
mkdir "$nsh"
(cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort) >"$stage/files"
{
  while read -r path; do
    win=${path//\//\\}
    if [ -d "$folder/$path" ]; then
      echo "CreateDirectory \"\$INSTDIR\\$win\""
    else
      sub=$(dirname "$path")
      if [ "$sub" = . ]; then sub=; else sub=\\${sub//\//\\}; fi
      echo "SetOutPath \"\$INSTDIR$sub\""
      echo "File \"$name/$path\""
    fi
  done <"$stage/files"
} >"$nsh/Install.nsh"
{
  while read -r path; do
    win=${path//\//\\}
    if [ -d "$folder/$path" ]; then echo "RMDir \"\$INSTDIR\\$win\""; else echo "Delete \"\$INSTDIR\\$win\""; fi
  done < <(LC_ALL=C sort -r "$stage/files")
} >"$nsh/Uninstall.nsh"
size_kb=$(du -sk --apparent-size "$folder" | cut -f1)
cp build/windows-program/windows-icon/morvane2.ico "$stage/"
cp packaging/windows/morvane2.nsi "$stage/"
# Run in the staging folder with paths relative to it: the setup program
# then holds no trace of where it was made.
(cd "$stage" && makensis -V2 -INPUTCHARSET UTF8 \
   "-DVERSION=$version" "-DPUBLISHER=$holder" "-DCOPYRIGHT=$copyright" \
   -DICON=morvane2.ico "-DSIZE_KB=$size_kb" -DFILES=nsh "-DOUTFILE=$name-setup.exe" morvane2.nsi) \
  >"$stage/makensis.log" 2>&1 || { cat "$stage/makensis.log" >&2; fail "makensis failed"; }
touch --date="@$SOURCE_DATE_EPOCH" "$stage/$name.zip" "$stage/$name-setup.exe"

mkdir -p build/windows
mv -f "$stage/$name.zip" "$stage/$name-setup.exe" build/windows/
ls -l "build/windows/$name.zip" "build/windows/$name-setup.exe"
