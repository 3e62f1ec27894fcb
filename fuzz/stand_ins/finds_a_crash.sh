#!/bin/sh
# Like libFuzzer finding a bug: writes the input to the artifact prefix and exits 77.
for arg; do
  case $arg in -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;; esac
done
echo crashing-input >"${prefix:?}crash-stand-in"
echo "SUMMARY: stand-in: deadly signal" >&2
exit 77
