#!/bin/sh
# Like a clean libFuzzer run: adds a unit to the first folder it is given and exits 0.
for arg; do
  case $arg in -*) ;; *) echo unit >"$arg/stand-in-unit"; exit 0 ;; esac
done
exit 3
