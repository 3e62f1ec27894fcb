#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, on
# Debian 13 (elsewhere in a Debian 13 root: scripts/on-debian-13.sh), so Qt
# 6.8, the release of the machine's own Qt, whose moc, rcc and uic serve the
# cross build, with the MinGW-w64 compilers of packaging/windows/. Once: the Qt
# built is kept in a cache folder named by a hash over what it depends on
# (the source's version, the compilers', the MinGW runtime's, the host Qt's,
# the toolchain file and the configure options), and a run that finds its
# folder builds nothing. A folder appears whole or not at all: Qt is built
# and installed in a temporary folder beside it, then renamed into place.
# build/windows-qt is made a link to the folder, for the windows preset.
# Usage: scripts/build-windows-qt.sh
# Environment: MORVANE_WINDOWS_QT_CACHE, where the built Qt releases live
# (default /var/cache/morvane2-windows-qt for root, beside the roots of
# scripts/test-on-debian.sh, else ~/.cache/morvane2-windows-qt), shared by
# every clone on the machine; CMAKE_BUILD_PARALLEL_LEVEL, the jobs of the
# build (default: one a processor).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# The Windows build is Debian 13's: elsewhere, this runs in a Debian 13 root.
[ -n "${MORVANE_ON_DEBIAN_13:-}" ] || exec "$repo/scripts/on-debian-13.sh" "$repo/scripts/build-windows-qt.sh" "$@"
if [ "$(id -u)" -eq 0 ]; then
  cache=${MORVANE_WINDOWS_QT_CACHE:-/var/cache/morvane2-windows-qt}
else
  cache=${MORVANE_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane2-windows-qt}
fi
toolchain=$repo/packaging/windows/mingw-w64-x86_64.cmake
fail() { echo "build-windows-qt.sh: $*" >&2; exit 1; }

"$repo/scripts/install-deps.sh" windows

# Qt's feature switches for this program, each with why. Qt's own default for
# everything not named.
options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  # The cross build's moc, rcc and uic are the build machine's, of the same
  # release as this source.
  -DQT_HOST_PATH=/usr
  "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  # Debian's +dfsg source leaves out src/3rdparty/wintab, which the Windows
  # platform plugin's pen tablet support includes; pen tablets only.
  -DFEATURE_tabletevent=OFF
  # Modules the program does not use: it reads and writes no files, no
  # network, no database, no D-Bus, no XML, prints nothing and runs on one
  # thread. OpenGL stays on, though the program draws with the raster engine
  # alone: in Qt 6.4.2 and 6.8.2, FEATURE_opengl=OFF leaves dynamicgl on,
  # and the Windows platform plugin then does not compile (qwindowswindow.cpp's
  # isSoftwareGl() uses QOpenGLContext under QT_CONFIG(dynamicgl)).
  # It costs no DLL to ship: the program links no Qt6OpenGL, and the
  # platform plugin loads the OpenGL DLLs only for a window that asks.
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  # Qt's own copies of zlib, libpng, PCRE2, FreeType and HarfBuzz, whatever
  # MinGW libraries the machine happens to have: the same Qt everywhere, and
  # no further DLLs to ship.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  # The program uses no MIME types, and Qt's built-in copy of the MIME
  # database is gzip-compressed at build time with that time in its header.
  -DFEATURE_mimetype_database=OFF
)

# The release the build machine's Qt is, and what else the build depends on.
installed() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || fail "$1 is not installed"; }
source_version=$(installed qt6-base-dev)
compiler="$(installed g++-mingw-w64-x86-64-posix) $(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null)" ||
  fail "no MinGW-w64 C++ compiler: x86_64-w64-mingw32-g++-posix does not run"
runtime=$(installed mingw-w64-x86-64-dev)
# What a folder holds besides Qt, in this script's version: a new layout is
# a new folder.
layout="layout 2: Qt built with its build folder mapped away, and in licences/ Qt's licence texts and Debian's copyright file of the source"
what=$(printf '%s\n' "$layout" "qt6-base $source_version" "compiler $compiler" "runtime $runtime" \
        "toolchain $(sha256sum <"$toolchain" | cut -d' ' -f1)" "options ${options[*]}")
key=$(sha256sum <<<"$what" | cut -c1-16)
name=qt-${source_version%%+*}-mingw-$key
target=$cache/$name

link() {
  mkdir -p "$repo/build"
  ln -sfn "$target" "$repo/build/windows-qt"
  echo "Qt for Windows: $target"
}
if [ -f "$target/key.txt" ]; then link; exit 0; fi

mkdir -p "$cache" || fail "cannot make $cache"
work=$(mktemp -d "$cache/.build-$name.XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT

# The source, through an apt configuration of this run's own: the machine's
# package sources, each as a deb-src entry too, and package lists of its own.
apt=$work/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
[ ! -f /etc/apt/sources.list ] ||
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list >"$apt/sources.list"
touch "$apt/sources.list"
for list in /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$list" >"$apt/sources.list.d/$(basename "$list")"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt/sources.list.d/$(basename "$sources")"
done
aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
apt-get "${aptopts[@]}" -q update >"$work/apt-update.log" 2>&1 ||
  fail "apt-get update of the machine's sources as deb-src failed: $(tail -1 "$work/apt-update.log")"
mkdir "$work/src"
(cd "$work/src" && apt-get "${aptopts[@]}" -q source "qt6-base=$source_version") >"$work/source.log" 2>&1 ||
  fail "apt-get source qt6-base=$source_version failed (no deb-src for it?): $(tail -1 "$work/source.log")"
srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
[ -n "$srcdir" ] || fail "apt-get source made no qt6-base folder"

# Built and installed under the temporary folder; the installed Qt is
# relocatable, so the rename below leaves it whole.
start=$(date +%s)
# Where the build ran is no part of the Qt it makes: the file names that
# __FILE__ gives (Q_CHECK_PTR's, in a release build too) are the source's own.
# Generated sources (moc's, the configure headers) are the build folder's.
prefix_map="-ffile-prefix-map=$srcdir=/qt6-base -ffile-prefix-map=$work/build=/qt6-base-build"
cmake -S "$srcdir" -B "$work/build" "${options[@]}" \
  "-DCMAKE_C_FLAGS=$prefix_map" "-DCMAKE_CXX_FLAGS=$prefix_map" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$work/$name" \
  >"$work/configure.log" 2>&1 ||
  { tail -20 "$work/configure.log" >&2; fail "Qt did not configure: see the lines above"; }
cmake --build "$work/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ||
  fail "Qt did not build"
cmake --install "$work/build" >"$work/install.log" 2>&1 || fail "Qt did not install"
# What a binary distribution of this Qt must carry: the licences it is under
# (the LGPL 3 and the GPL 3 that it builds on) and Debian's record of every
# file's copyright and licence, the third-party code Qt bundles included.
mkdir "$work/$name/licences"
cp "$srcdir/LICENSES/LGPL-3.0-only.txt" "$srcdir/LICENSES/GPL-3.0-only.txt" "$work/$name/licences/"
cp "$srcdir/debian/copyright" "$work/$name/licences/qt6-base-copyright.txt"
printf '%s\n' "$what" "built in $(($(date +%s) - start)) s" >"$work/$name/key.txt"
# A run beside this one may have put the same Qt in place first.
mv -T "$work/$name" "$target" 2>/dev/null || [ -f "$target/key.txt" ] || fail "cannot rename into $target"
link
