#!/usr/bin/env bash
# Builds the Debian package with the package command, checks what it holds,
# installs it into a scratch root, starts the installed program under Xvfb and
# has lintian check it.
# Usage: package_test.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source_dir=$1 version=$2 app_id=$3
source "$(dirname "$0")/../e2e/lib.sh"
begin_x_session

"$source_dir/scripts/package.sh" >"$work/package.log" 2>&1 ||
  fail "scripts/package.sh: $(tail -n 40 "$work/package.log")"
deb="$source_dir/build/program/morvane2_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(tail -n 5 "$work/package.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libqt6widgets6 libc6; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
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

"$root/usr/bin/morvane2" &
app_pid=$!
window=$(wait_for_window) || fail "the installed program shows no window"
close_window "$window"
wait_for_exit "the installed program"

# Errors fail the test; every tag is printed for the record.
lintian --pedantic --info --fail-on error "$deb" | tee "$work/lintian.log" ||
  fail "lintian reports errors"
echo "PASS: $(basename "$deb") installs, starts and has no lintian error" \
  "($(grep -c '^W: ' "$work/lintian.log" || true) warnings)"
