#!/usr/bin/env bash
# planted_includes.sh: the ladder table of tools/check-seam held to cases: includes planted one at a time in a copy of src/.
#
# Usage: planted_includes.sh [TOP]   (the source tree; by default the one holding this script)
# Each case writes one file holding one include into a folder of a scratch git
# checkout and runs the check there: a refused include must fail the check and
# be named in its report, an allowed one must leave it passing.
set -uo pipefail
top=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$top/src" "$scratch/src"
mkdir "$scratch/tools"
cp "$top/tools/check-seam" "$scratch/tools/check-seam"
git -C "$scratch" init -q

# folder of src/ | the planted line | refused or allowed
cases='
platform/posix | #include "ui/form.h"                              | refused
platform/win32 | #include "ui/form.h"                              | refused
platform/posix | #include "host/posix/posix_host.h"                | refused
platform/win32 | #include "host/win32/host_windows_win32.h"        | refused
platform       | #include "host/shell_open.h"                      | refused
ui             | #include "host/shell_open.h"                      | refused
host           | #include "forms/about_form.h"                     | refused
host/win32     | #include "forms/setup_main.h"                     | refused
host/posix     | #include "platform/win32/message_routing_win32.h" | refused
installer      | #include "ui/form.h"                              | refused
ui             | #include <windows.h>                               | refused
host/posix     | #include <windows.h>                               | refused
platform/posix | #include "platform/event_loop.h"                  | allowed
host           | #include "ui/form.h"                              | allowed
host/win32     | #include "platform/win32/message_routing_win32.h" | allowed
host/posix     | #include "platform/posix/posix_event_loop.h"      | allowed
forms          | #include "host/shell_open.h"                      | allowed
host/win32     | #include <windows.h>                               | allowed
'

failures=0
if ! report=$("$scratch/tools/check-seam" "$scratch" 2>&1); then
  echo "the copy of src/ fails the check before anything is planted:"
  echo "$report"
  exit 1
fi
while IFS='|' read -r folder line expected; do
  folder=$(xargs <<<"$folder")
  [ -n "$folder" ] || continue
  line=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$line")
  expected=$(xargs <<<"$expected")
  planted="src/$folder/planted_include.cpp"
  printf '%s\n' "$line" >"$scratch/$planted"
  report=$("$scratch/tools/check-seam" "$scratch" 2>&1)
  code=$?
  rm -f "$scratch/$planted"
  if [ "$expected" = refused ]; then
    if [ $code = 0 ] || ! grep -q "$planted" <<<"$report"; then
      echo "FAIL: $line in src/$folder/ was not refused:"
      echo "$report"
      failures=$((failures + 1))
    fi
  elif [ $code != 0 ]; then
    echo "FAIL: $line in src/$folder/ was refused:"
    echo "$report"
    failures=$((failures + 1))
  fi
done <<<"$cases"
if [ $failures != 0 ]; then
  echo "$failures planted include(s) judged wrongly"
  exit 1
fi
echo "planted includes: each refused or allowed as the ladder says"
