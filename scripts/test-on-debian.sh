#!/usr/bin/env bash
# Proves the README's commands on a fresh Debian machine: a new copy of a
# pristine minbase root (debootstrap --variant=minbase, git and
# ca-certificates added; cached, and made again once a week old) gets a
# clone of HEAD, runs the test command there, then the package command,
# installs the package with apt and checks that the installed program opens
# its window and closes with status 0. Private mount and process namespaces
# keep what it mounts and starts from outliving it. Not part of the test
# suite: run it as root. The .deb files a run downloads are kept for the
# next run of that release (apt takes a kept file only when it matches the
# signed index, as it would a download); the root itself is new each time.
# Usage: scripts/test-on-debian.sh bookworm|trixie|forky|sid
# Environment: MORVANE_ROOTS, where the pristine roots, the kept .deb files
# and the runs live (default /var/cache/morvane2-roots); KEEP=1 keeps a
# passing run's root.
set -euo pipefail
release=${1:?usage: $0 bookworm|trixie|forky|sid}
case "$release" in bookworm | trixie | forky | sid) ;; *) echo "no such release: $release" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "run it as root" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
roots=${MORVANE_ROOTS:-/var/cache/morvane2-roots}
pristine=$roots/$release.pristine
debs=$roots/$release.debs
mirror=http://deb.debian.org/debian
start=$(date +%s)

# A fresh machine starts from the release as it is today: a pristine root a
# week old is made again.
if [ ! -x "$pristine/bin/bash" ] || [ -n "$(find "$pristine" -maxdepth 0 -mtime +6)" ]; then
  "$repo/scripts/install-deps.sh" debian
  mkdir -p "$roots"
  rm -rf --one-file-system "$pristine.new"
  # A debootstrap older than a release has no script for it; sid's serves
  # every release since bookworm.
  script=/usr/share/debootstrap/scripts/$release
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  debootstrap --variant=minbase --include=git,ca-certificates "$release" "$pristine.new" "$mirror" "$script"
  if [ "$release" = sid ]; then
    printf 'deb %s sid main\n' "$mirror" >"$pristine.new/etc/apt/sources.list"
  else
    printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s-security %s-security main\n' \
      "$mirror" "$release" "$mirror" "$release" "$mirror" "$release" \
      >"$pristine.new/etc/apt/sources.list"
  fi
  # A mirror of testing or unstable may serve Release files past their
  # Valid-Until date; apt there takes them still.
  case "$release" in forky | sid)
    echo 'Acquire::Check-Valid-Until "false";' >"$pristine.new/etc/apt/apt.conf.d/80valid-until" ;;
  esac
  # What debootstrap downloaded is installed already.
  rm -f "$pristine.new"/var/cache/apt/archives/*.deb
  rm -rf --one-file-system "$pristine.old"
  [ ! -e "$pristine" ] || mv -T "$pristine" "$pristine.old"
  mv -T "$pristine.new" "$pristine"
  touch "$pristine"
  rm -rf --one-file-system "$pristine.old"
fi

root=$roots/runs/$release-$(date -u +%Y%m%dT%H%M%SZ)-$$
mkdir -p "$roots/runs"
cp -a "$pristine" "$root"
# The root gets its own links to the kept files: apt in a run locks and
# cleans only its own folder, and runs side by side share nothing.
mkdir -p "$debs"
find "$debs" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives" {} +
# Package lists come from the run's own apt-get update, never the pristine
# root's of the day it was made.
find "$root/var/lib/apt/lists" -maxdepth 1 -type f -delete
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As in any chroot, package scripts start no services.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
git clone -q --no-hardlinks "$repo" "$root/root/repo"
git -C "$root/root/repo" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)"
echo "test-on-debian: $release, $(git -C "$root/root/repo" log -1 --format='%h %s')"

# The README's commands, then the installed package opening its window. The
# Windows part of scripts/test.sh is skipped here (MORVANE_SKIP_WINDOWS, and
# it says so): the Windows program is built and tested once, on the build
# machine's Debian 12 against Qt 6.4.2; in this root it would build another
# Qt for Windows, Debian 13's 6.8, whose cross build is not made to work yet.
inside='
set -euo pipefail
cd /root/repo
scripts/test.sh
scripts/package.sh
apt-get install -y -q ./build/program/morvane2_*_amd64.deb
source tests/e2e/lib.sh
begin_x_session
/usr/bin/morvane2 &
app_pid=$!
window=$(wait_for_window) || fail "the installed program shows no window"
close_window "$window"
wait_for_exit "the installed program"
echo "test-on-debian: the installed program opened its window and closed with status 0"
'
status=0
unshare --mount --pid --fork --kill-child=SIGKILL --propagation private -- bash -c '
  set -e
  root=$1 inside=$2
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --rbind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
  mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  exec env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    MORVANE_SKIP_WINDOWS=1 \
    chroot "$root" /bin/bash -c "$inside"
' bash "$root" "$inside" </dev/null || status=$?

# What apt downloaded joins the kept files; what it can no longer download
# (an older version) leaves them. A run that failed before its apt-get update
# has no package lists, and prunes nothing.
archives=$root/var/cache/apt/archives
if compgen -G "$root/var/lib/apt/lists/*_Packages" >/dev/null &&
  chroot "$root" apt-get autoclean -q >/dev/null; then
  find "$debs" -maxdepth 1 -name '*.deb' -printf '%f\n' | while read -r file; do
    [ -e "$archives/$file" ] || rm -f "$debs/$file"
  done
fi
find "$archives" -maxdepth 1 -name '*.deb' -links 1 -exec ln -f -t "$debs" {} +

echo "test-on-debian: $release: status $status after $(($(date +%s) - start)) s"
# Nothing is mounted under the root once its namespace has gone; rm stays on
# its file system regardless.
if [ "$status" -eq 0 ] && [ "${KEEP:-0}" != 1 ] &&
  ! awk -v r="$root" 'index($5, r) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
  rm -rf --one-file-system "$root"
else
  echo "test-on-debian: the root is kept at $root"
fi
exit "$status"
