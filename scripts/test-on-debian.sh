#!/usr/bin/env bash
# Proves the README's commands on a fresh Debian machine: a new copy of a
# pristine minbase root (scripts/lib/debian-root.sh) gets a clone of HEAD,
# runs the test command there, then the package command, installs the
# package with apt and checks that the installed program opens its window
# and closes with status 0. Not part of the test suite: run it as root.
# Usage: scripts/test-on-debian.sh bookworm|trixie|forky|sid
# Environment: MORVANE_ROOTS, where the pristine roots, the kept .deb files
# and the runs live (default /var/cache/morvane2-roots); KEEP=1 keeps a
# passing run's root.
set -euo pipefail
release=${1:?usage: $0 bookworm|trixie|forky|sid}
case "$release" in bookworm | trixie | forky | sid) ;; *) echo "no such release: $release" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "run it as root" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=lib/debian-root.sh
source "$repo/scripts/lib/debian-root.sh"
start=$(date +%s)

root=$(new_root "$release")
git clone -q --no-hardlinks "$repo" "$root/root/repo"
git -C "$root/root/repo" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)"
echo "test-on-debian: $release, $(git -C "$root/root/repo" log -1 --format='%h %s')"

# The README's commands, then the installed package opening its window. The
# Windows part of scripts/test.sh is skipped here (MORVANE_SKIP_WINDOWS, and
# it says so): it runs on Debian 13 whatever the machine, elsewhere in a
# Debian 13 root of its own (scripts/on-debian-13.sh), and scripts/test.sh
# on the machine ran it already; here it would be the same build again.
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
run_in_root "$root" "$inside" MORVANE_SKIP_WINDOWS=1 || status=$?
echo "test-on-debian: $release: status $status after $(($(date +%s) - start)) s"
end_root "$release" "$root" "$status"
exit "$status"
