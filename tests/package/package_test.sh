#!/usr/bin/env bash
# Builds the Debian package with the package command, checks what it holds,
# installs it into a scratch root, starts the installed program under Xvfb and
# has lintian check it. The installed files are checked as a whole: the
# desktop entry's icon is installed and names the real window's class, the
# metadata names files that are there, the program carries no RUNPATH, and
# every library it loads comes from a package that Depends brings, and apt
# can meet every dependency on the release it was built on.
# Usage: package_test.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source_dir=$1 version=$2 app_id=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
begin_x_session

"$source_dir/scripts/package.sh" >"$work/package.log" 2>&1 ||
  fail "scripts/package.sh: $(tail -n 40 "$work/package.log")"
deb="$source_dir/build/program/morvane2_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(tail -n 5 "$work/package.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libqt6widgets6 libc6; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# Every dependency is one the release's packages can meet: apt, simulating the
# install, resolves each (a virtual package that only another Qt release
# provides, say, fails here).
apt-get install --simulate -q "$deb" >"$work/apt-simulate.log" 2>&1 ||
  fail "apt cannot install the package: $(grep -A3 'unmet dependencies' "$work/apt-simulate.log" || tail -n 5 "$work/apt-simulate.log")"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
  fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)', not qt6-wayland"
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/morvane2 \
  "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  usr/share/man/man1/morvane2.1.gz \
  usr/share/doc/morvane2/copyright; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done

# In /usr/bin, linked against system libraries only, it needs no RUNPATH.
runpath=$(readelf -d "$root/usr/bin/morvane2" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$runpath" ] || fail "/usr/bin/morvane2 carries $runpath"

# The entry's icon is one the package installs, under the name a theme finds.
entry="$root/usr/share/applications/$app_id.desktop"
icon=$(sed -n 's/^Icon=//p' "$entry")
icon_files=()
for file in "$root"/usr/share/icons/hicolor/*/apps/"$icon".{png,svg} "$root"/usr/share/pixmaps/"$icon".{png,svg,xpm}; do
  [ -f "$file" ] && icon_files+=("${file#"$root"}")
done
[ -n "$icon" ] && [ ${#icon_files[@]} -gt 0 ] || fail "the entry's Icon=$icon names no installed icon"

# The metadata with everything it names, its desktop entry among them.
bash "$here/../desktop/metainfo_test.sh" "$(command -v appstreamcli)" "$app_id" "$work/appstream.log" \
  validate-tree "$root" >/dev/null || fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"

"$root/usr/bin/morvane2" &
app_pid=$!
window=$(wait_for_window) || fail "the installed program shows no window"
# Once the window has its icon, the icon's image plugin is loaded as well.
has_icon() { [[ "$(xprop -id "$window" -len 16 _NET_WM_ICON)" == *=* ]]; }
wait_until 10 "the installed program's window icon" has_icon
# The desktop ties the window to its entry by the class of WM_CLASS, the
# second of its two strings.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] && [ "$startup_class" = "$wm_class" ] ||
  fail "the entry's StartupWMClass=$startup_class, the window's class is '$wm_class'"
# Qt's X11 platform opens libXcursor for cursor themes when it is there, and
# does without it; decoding the built-in PNG icon, Qt opens every image format
# plugin installed, SVG's among them (libqt6svg6 on Debian 12, qt6-svg-plugins
# since 13), and does without those too.
libraries=$(/usr/bin/python3 "$here/runtime_depends.py" "$depends" "$app_pid" \
  libxcursor1 libqt6svg6 qt6-svg-plugins) ||
  fail "the installed program loads libraries that Depends does not bring"
close_window "$window"
wait_for_exit "the installed program"

# Errors fail the test; every tag is printed for the record.
lintian --pedantic --info --fail-on error "$deb" | tee "$work/lintian.log" ||
  fail "lintian reports errors"
echo "PASS: $(basename "$deb") installs, starts and has no lintian error" \
  "($(grep -c '^W: ' "$work/lintian.log" || true) warnings); Icon=$icon: ${icon_files[*]};" \
  "window class $wm_class; $libraries"
