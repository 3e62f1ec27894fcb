#!/usr/bin/env bash
# The package command makes the same package, byte for byte, on two machines
# set up differently: two clones of HEAD at paths of different lengths, made
# at different times, each built by scripts/package.sh, the second with
#   another umask (0002 against 0022), locale, time zone (UTC against
#   Pacific/Kiritimati, +14 h) and home folder, one job against 16, a clock
#   398 days ahead (faketime) and SOURCE_DATE_EPOCH set by hand to the last
#   commit's time, where the first leaves package.sh to work it out.
# Prints the package's sha256 when both agree, and diffoscope's report when
# they do not. Only what is committed is built.
# Usage: reproducible_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

commit=$(git -C "$source_dir" rev-parse HEAD)
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "NOTE: uncommitted changes are not built, only HEAD $commit"
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")

# A locale other than C: the first one installed, else a name only.
other_locale=$(locale -a | grep -vixE 'c|posix|c\.utf-?8' | head -n 1 || true)
other_locale=${other_locale:-ar_EG.UTF-8}
clock_ahead=()
if command -v faketime >/dev/null; then
  clock_ahead=(faketime -f +398d)
else
  echo "NOTE: no faketime; both builds run on the real clock"
fi

# Clones HEAD to CLONE and makes the package there with UMASK and the
# environment given (VARIABLE=VALUE...); the package is copied to $work/NAME.deb.
# Usage: build NAME CLONE UMASK [VARIABLE=VALUE...] [--] [COMMAND PREFIX...]
build() {
  local name=$1 clone=$2 mask=$3
  shift 3
  git clone -q --no-hardlinks "$source_dir" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  mkdir -p "$work/home-$name"
  (
    cd "$clone"
    umask "$mask"
    env -i PATH="$PATH" HOME="$work/home-$name" "$@" scripts/package.sh
  ) >"$work/$name.log" 2>&1 || fail "the $name build failed:"$'\n'"$(tail -n 40 "$work/$name.log")"
  cp "$clone/build/program/morvane2_${version}_amd64.deb" "$work/$name.deb"
}

start=$SECONDS
build first "$work/c/morvane2" 0022 LANG=C.UTF-8 TZ=UTC CMAKE_BUILD_PARALLEL_LEVEL=16
build second "$work/clones-with-a-far-longer-path/second/morvane2" 0002 \
  LANG="$other_locale" TZ=Pacific/Kiritimati CMAKE_BUILD_PARALLEL_LEVEL=1 \
  SOURCE_DATE_EPOCH="$commit_time" "${clock_ahead[@]}"

read -r first _ < <(sha256sum "$work/first.deb")
read -r second _ < <(sha256sum "$work/second.deb")
if [ "$first" != "$second" ]; then
  diffoscope --text - "$work/first.deb" "$work/second.deb" || true
  fail "two builds of $commit differ: sha256 $first against $second"
fi
echo "PASS: both builds of $commit give morvane2_${version}_amd64.deb with sha256 $first" \
  "($((SECONDS - start)) s; second: umask 0002, LANG=$other_locale, TZ=Pacific/Kiritimati," \
  "1 job${clock_ahead[*]:+, ${clock_ahead[*]}})"
