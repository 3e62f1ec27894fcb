#!/usr/bin/env bash
# scripts/package-windows.sh makes the same zip and setup program, byte for
# byte, from two clones of HEAD set up differently: paths of different
# lengths, made at different times; the second with another umask (0002
# against 0022), locale, time zone (Pacific/Kiritimati, +14 h) and home, one
# job against 4, a clock 398 days ahead (faketime) and SOURCE_DATE_EPOCH set
# by hand, where the first leaves the script to work it out. Both use the
# machine's cached Qt for Windows (scripts/build-windows-qt.sh). Prints the
# files' sha256 when both agree, and diffoscope's report when they do not.
# Only what is committed is built.
# Usage: reproducible_windows_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

commit=$(git -C "$source_dir" rev-parse HEAD)
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "NOTE: uncommitted changes are not built, only HEAD $commit"
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")
other_locale=$(locale -a | grep -vixE 'c|posix|c\.utf-?8' | head -n 1 || true)
other_locale=${other_locale:-ar_EG.UTF-8}
clock_ahead=()
if command -v faketime >/dev/null; then
  # The clock only: libfaketime would otherwise shift the file times that
  # stat() reports too, which a machine whose clock is ahead does not do, and
  # makensis would store those in the setup program.
  clock_ahead=(NO_FAKE_STAT=1 faketime -f +398d)
else
  echo "NOTE: no faketime; both builds run on the real clock"
fi
name=morvane2-$version-windows-x86_64
# The Qt cache and the apt configuration scripts/build-windows-qt.sh needs.
keep=(PATH="$PATH")
[ -z "${MORVANE_WINDOWS_QT_CACHE:-}" ] || keep+=(MORVANE_WINDOWS_QT_CACHE="$MORVANE_WINDOWS_QT_CACHE")

# Clones HEAD to CLONE and packages it there with UMASK and the environment
# given; the two files are copied to $work/NAME/.
# Usage: build NAME CLONE UMASK [VARIABLE=VALUE...] [COMMAND PREFIX...]
build() {
  local label=$1 clone=$2 mask=$3
  shift 3
  git clone -q --no-hardlinks "$source_dir" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  mkdir -p "$work/home-$label" "$work/$label"
  (
    cd "$clone"
    umask "$mask"
    env -i "${keep[@]}" HOME="$work/home-$label" "$@" scripts/package-windows.sh
  ) >"$work/$label.log" 2>&1 || fail "the $label build failed:"$'\n'"$(tail -n 40 "$work/$label.log")"
  cp "$clone/build/windows/$name.zip" "$clone/build/windows/$name-setup.exe" "$work/$label/"
}

start=$SECONDS
build first "$work/c/morvane2" 0022 LANG=C.UTF-8 TZ=UTC CMAKE_BUILD_PARALLEL_LEVEL=4
build second "$work/clones-with-a-far-longer-path/second/morvane2" 0002 \
  LANG="$other_locale" TZ=Pacific/Kiritimati CMAKE_BUILD_PARALLEL_LEVEL=1 \
  SOURCE_DATE_EPOCH="$commit_time" "${clock_ahead[@]}"

for file in "$name.zip" "$name-setup.exe"; do
  read -r first _ < <(sha256sum "$work/first/$file")
  read -r second _ < <(sha256sum "$work/second/$file")
  if [ "$first" != "$second" ]; then
    diffoscope --text - "$work/first/$file" "$work/second/$file" || true
    fail "two builds of $commit give different $file: sha256 $first against $second"
  fi
  echo "PASS: both builds of $commit give $file with sha256 $first"
done
echo "($((SECONDS - start)) s; second: umask 0002, LANG=$other_locale, TZ=Pacific/Kiritimati," \
  "1 job${clock_ahead[*]:+, ${clock_ahead[*]}})"
