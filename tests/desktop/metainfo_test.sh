#!/usr/bin/env bash
# The AppStream metadata passes `appstreamcli validate --pedantic` with no
# remark at all but two, each accepted by its exact tag and subject:
#   - url-homepage-missing (AppStream 1.0): the project has no homepage yet,
#     and none is made up;
#   - unknown-tag developer (AppStream before 1.0, Debian 12): the <developer>
#     element that 1.0 asks for in place of the deprecated <developer_name> is
#     newer than 0.16, so no one file is remark-free on both.
# With validate-tree it checks an installed tree as a whole, where the
# metadata also has to name files that are there, such as its desktop entry.
# Usage: metainfo_test.sh APPSTREAMCLI ID LOG validate METAINFO
#        metainfo_test.sh APPSTREAMCLI ID LOG validate-tree ROOT
set -uo pipefail
appstreamcli=$1 id=$2 log=$3 command=$4 target=$5
# appstreamcli translates its remarks; they are read in English.
for name in $(compgen -e); do
  case $name in LC_* | LANGUAGE) unset "$name" ;; esac
done
export LANG=C.UTF-8 LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

version=$("$appstreamcli" --version | sed -n 's/^AppStream version: //p')
[ -n "$version" ] || fail "no AppStream version from $appstreamcli --version"
accepted=("W: $id:~: url-homepage-missing")
[ "${version%%.*}" -lt 1 ] && accepted+=("I: $id:[0-9]+: unknown-tag developer")

"$appstreamcli" "$command" --no-net --pedantic --explain "$target" >"$log" 2>&1
status=$?
cat "$log"

# validate-tree indents each file's remarks under its name.
remarks=$(sed -nE 's/^ *([EWIP]: )/\1/p' "$log")
unexpected=$remarks
for remark in "${accepted[@]}"; do
  unexpected=$(grep -vxE "${remark//./\\.}" <<<"$unexpected")
done
[ -z "$unexpected" ] || fail "AppStream $version remarks on:"$'\n'"$unexpected"
# AppStream fails a validation that has a warning (status 3), even an
# accepted one; any other failure counts.
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 3 ] && grep -qE '^W: ' <<<"$remarks" || fail "appstreamcli $command exited with $status"
fi
echo "PASS: AppStream $version $command, no remark but the accepted: $(grep -cE '^[EWIP]: ' <<<"$remarks")"
