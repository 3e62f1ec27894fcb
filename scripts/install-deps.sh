#!/usr/bin/env bash
# Installs the packages of scripts/packages.txt that are missing, without
# the packages they only recommend: the list names everything used.
# Usage: scripts/install-deps.sh build|package|test|windows|debian
set -euo pipefail
purpose=${1:?usage: $0 build|package|test|windows|debian}
list="$(dirname "$0")/packages.txt"

wanted=$(awk -v purpose="$purpose" '
  /^#/ || NF < 2 { next }
  ($2 == "build" && purpose != "debian") || $2 == purpose ||
    (purpose == "test" && $2 == "package") { print $1 }' "$list")

missing=()
for package in $wanted; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
  --no-install-recommends "${missing[@]}"
