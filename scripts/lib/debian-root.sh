# shellcheck shell=bash
# Fresh Debian roots, for scripts/test-on-debian.sh and scripts/on-debian-13.sh
# (sourced; run as root). A pristine minbase root of each release
# (debootstrap --variant=minbase, git and ca-certificates added) is cached
# and made again once a week old; each run gets a new copy of it, which shares
# with the copies before it only the .deb files they downloaded (apt takes a
# kept file only when it matches the signed index, as it would a download).
# Environment: MORVANE_ROOTS, where the pristine roots, the kept .deb files
# and the runs live (default /var/cache/morvane2-roots).
roots=${MORVANE_ROOTS:-/var/cache/morvane2-roots}
mirror=http://deb.debian.org/debian

# Makes the pristine root of a release if it is missing or a week old.
make_pristine_root() {
  local release=$1 pristine=$roots/$1.pristine script
  [ ! -x "$pristine/bin/bash" ] || [ -n "$(find "$pristine" -maxdepth 0 -mtime +6)" ] || return 0
  "$(dirname "${BASH_SOURCE[0]}")/../install-deps.sh" debian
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
}

# Copies a kept root of the release (pristine or prepared) into a new
# folder of its own under runs/ and prints that folder's path.
copy_to_run() {
  local release=$1 kept=$2 root
  root=$roots/runs/$release-$(date -u +%Y%m%dT%H%M%SZ)-$$
  mkdir -p "$roots/runs"
  cp -a "$kept" "$root"
  echo "$root"
}

# Makes a new copy of the release's pristine root and prints its path.
new_root() {
  local release=$1 root debs=$roots/$1.debs
  make_pristine_root "$release" >&2
  root=$(copy_to_run "$release" "$roots/$release.pristine")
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
  echo "$root"
}

# Runs a bash script as root in the root, in mount and process namespaces
# of its own, so that what it mounts and starts does not outlive it, with a
# clean environment but for the NAME=VALUE pairs given. Each folder of
# MORVANE_ROOT_BINDS (colon-separated) is seen in the root at its own path.
# Usage: run_in_root ROOT SCRIPT [NAME=VALUE...]
run_in_root() {
  local root=$1 inside=$2
  shift 2
  unshare --mount --pid --fork --kill-child=SIGKILL --propagation private -- bash -c '
    set -e
    root=$1 inside=$2 binds=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --rbind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
    mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    IFS=: read -ra folders <<<"$binds"
    for folder in "${folders[@]}"; do
      mkdir -p "$root$folder"
      mount --bind "$folder" "$root$folder"
    done
    exec env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      "$@" chroot "$root" /bin/bash -c "$inside"
  ' bash "$root" "$inside" "${MORVANE_ROOT_BINDS:-}" "$@" </dev/null
}

# What apt downloaded in a root joins the kept files; what it can no longer
# download (an older version) leaves them. A root whose run failed before its
# apt-get update has no package lists, and prunes nothing.
keep_debs() {
  local debs=$roots/$1.debs root=$2 archives=$2/var/cache/apt/archives
  if compgen -G "$root/var/lib/apt/lists/*_Packages" >/dev/null &&
    chroot "$root" apt-get autoclean -q >/dev/null; then
    find "$debs" -maxdepth 1 -name '*.deb' -printf '%f\n' | while read -r file; do
      [ -e "$archives/$file" ] || rm -f "$debs/$file"
    done
  fi
  find "$archives" -maxdepth 1 -name '*.deb' -links 1 -exec ln -f -t "$debs" {} +
}

# Makes a new copy of a prepared root and prints its path: a copy of the
# pristine root in which SETUP (a bash script; it installs what a command
# needs) ran once, kept as $release.NAME beside the pristine root until the
# pristine root is made again. NAME says what SETUP installs: a root
# prepared under another name replaces it.
# Usage: new_prepared_root RELEASE NAME SETUP
new_prepared_root() {
  local release=$1 name=$2 setup=$3 prepared=$roots/$1.$2 root status=0
  make_pristine_root "$release" >&2
  if [ ! -f "$prepared/.prepared" ] || [ "$prepared/.prepared" -ot "$roots/$release.pristine" ]; then
    root=$(new_root "$release")
    run_in_root "$root" "$setup" >&2 || status=$?
    keep_debs "$release" "$root"
    if [ "$status" -ne 0 ]; then
      rm -rf --one-file-system "$root"
      echo "the set-up of the $release root ($name) ended with status $status" >&2
      return "$status"
    fi
    touch "$root/.prepared"
    rm -rf --one-file-system "$prepared.old"
    [ ! -e "$prepared" ] || mv -T "$prepared" "$prepared.old"
    mv -T "$root" "$prepared"
    rm -rf --one-file-system "$prepared.old"
    find "$roots" -maxdepth 1 -name "$release.*" ! -name "$release.$name" ! -name "$release.pristine" \
      ! -name "$release.debs" -exec rm -rf --one-file-system {} +
  fi
  root=$(copy_to_run "$release" "$prepared")
  rm -f "$root/.prepared"
  echo "$root"
}

# After a run: the kept files as keep_debs says. Then the root goes, unless
# the run failed or KEEP=1.
# Usage: end_root RELEASE ROOT STATUS
end_root() {
  local release=$1 root=$2 status=$3
  keep_debs "$release" "$root"
  # Nothing is mounted under the root once its namespace has gone; rm stays
  # on its file system regardless.
  if [ "$status" -eq 0 ] && [ "${KEEP:-0}" != 1 ] &&
    ! awk -v r="$root" 'index($5, r) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    rm -rf --one-file-system "$root"
  else
    echo "the root is kept at $root" >&2
  fi
}
