#!/usr/bin/env bash
# Runs a command of this repository on Debian 13: directly on a Debian 13
# machine, elsewhere in a new Debian 13 root (scripts/lib/debian-root.sh),
# which sees the repository and the cache of Qt for Windows at their own
# paths and is gone when the command ends. The Windows build is Debian 13's
# wherever it is made: its MinGW-w64 compiles Qt 6.8, which Debian 12's does
# not, and the same compilers everywhere give the same files. The root needs
# root: as another user this asks sudo, and gives the files the command made
# in build/ back to the repository's owner.
# Usage: scripts/on-debian-13.sh COMMAND [ARGUMENT...]   (run in the repository's folder)
# Environment: KEEP=1 keeps the root; MORVANE_ROOTS as scripts/lib/debian-root.sh
# says. Passed into the root: CMAKE_BUILD_PARALLEL_LEVEL, SOURCE_DATE_EPOCH,
# MORVANE_WINDOWS_QT_CACHE, MORVANE_TEST_DEADLINE, MORVANE_SKIP_WINDOWS.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
export MORVANE_ON_DEBIAN_13=1
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$codename" = trixie ]; then exec "$@"; fi

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "on-debian-13.sh: this is Debian ${codename:-of another release}, and the Debian 13 root" \
      "it needs is made as root; there is no sudo" >&2
    exit 1
  }
  status=0
  kept=CMAKE_BUILD_PARALLEL_LEVEL,SOURCE_DATE_EPOCH,MORVANE_WINDOWS_QT_CACHE,MORVANE_TEST_DEADLINE
  kept+=,MORVANE_SKIP_WINDOWS,MORVANE_ROOTS,KEEP
  sudo --preserve-env="$kept" "$0" "$@" || status=$?
  [ ! -d "$repo/build" ] || sudo chown -R --from=0:0 "$(id -u):$(id -g)" "$repo/build"
  exit "$status"
fi

# shellcheck source=lib/debian-root.sh
source "$repo/scripts/lib/debian-root.sh"
cache=${MORVANE_WINDOWS_QT_CACHE:-/var/cache/morvane2-windows-qt}
mkdir -p "$cache"
pass=(MORVANE_ON_DEBIAN_13=1 "MORVANE_WINDOWS_QT_CACHE=$cache"
      # A clone given to the root may be another user's; git there reads it.
      GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0=*)
for name in CMAKE_BUILD_PARALLEL_LEVEL SOURCE_DATE_EPOCH MORVANE_TEST_DEADLINE MORVANE_SKIP_WINDOWS; do
  [ -z "${!name:-}" ] || pass+=("$name=${!name}")
done
# The root's packages are installed once, in a root kept prepared beside the
# pristine one and named by the packages' lines.
wanted=$(grep -E '^[^#][^ ]* +(build|windows)$' "$repo/scripts/packages.txt" | sha256sum | cut -c1-12)
root=$(MORVANE_ROOT_BINDS=$repo new_prepared_root trixie "windows-$wanted" \
  "cd $(printf '%q' "$repo") && scripts/install-deps.sh windows")
echo "on-debian-13.sh: $* in the Debian 13 root $root"
command=$(printf '%q ' "$@")
status=0
MORVANE_ROOT_BINDS="$repo:$cache" run_in_root "$root" \
  "cd $(printf '%q' "$repo") && $command" "${pass[@]}" || status=$?
# The root goes whatever the status (KEEP=1 keeps it): what the command made
# is in the repository's build/, and a root of the Windows packages is 3 GB.
end_root trixie "$root" 0
exit "$status"
