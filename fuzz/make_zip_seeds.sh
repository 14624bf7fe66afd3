#!/bin/bash
# make_zip_seeds.sh: the zip walk target's seeds, each archive of the zip tests behind a few options bytes.
# Usage: make_zip_seeds.sh FIXTURES_DIR OUT_DIR. The options byte is the
# target's first input byte (see zip_walk_fuzz.cpp): each installer, with and
# without older, read-only or open files standing at the entries' names.
set -euo pipefail
fixtures=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
for archive in "$fixtures"/*.zip; do
  name=$(basename "$archive" .zip)
  for options in 00 01 02 03 45 4d 5c 5f 9d 3f; do
    { printf "\\x$options"; cat "$archive"; } > "$out/$name-$options"
  done
done
