#!/usr/bin/env bash
# publish_tool_under_wine.sh TOOL WINE_RUN SAMPLE_DLL: the Windows build of darovad-publish on a small publisher folder under Wine: keygen, fill (a version through VERSION.DLL), hash, check, sign, verify, and a changed byte refused.
set -euo pipefail
tool=$1 wine_run=$2 sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Wine sees the host's root as drive Z:.
win() { local p=${1//\//\\}; echo "Z:$p"; }
# Runs the tool; its output in $work/out, its exit code in $code.
publish() {
  set +e
  "$wine_run" "$tool" "$@" > "$work/out" 2>&1
  code=$?
  set -e
  tr -d '\r' < "$work/out" > "$work/out.txt"
}
expect() {  # expect CODE TEXT: the last run's exit code and a line of its output
  [ "$code" = "$1" ] || { cat "$work/out.txt" >&2; fail "exit $code, expected $1"; }
  grep -qF -- "$2" "$work/out.txt" || { cat "$work/out.txt" >&2; fail "no line: $2"; }
}

mkdir -p "$work/www/files" "$work/www/runtime" "$work/src"
printf 'MZ tool' > "$work/src/tool.exe"
cp "$sample" "$work/src/sample.dll"
# Stored in one fixed zone, so the entry carries this local time anywhere (zip keeps even seconds).
(cd "$work/src" && export TZ=UTC0 && touch -t 202401020304.06 sample.dll &&
  zip -q -X ../www/files/tool.zip tool.exe && zip -q -X ../www/runtime/sample.zip sample.dll)
printf '; a one-program catalogue\r\n[Main]\r\nCount=1\r\nProgram0=Tool\r\n\r\n[Tool]\r\nName=Tool\r\nProgram=/files/tool.zip\r\nRuntimeCount=1\r\nFile0=/runtime/sample.zip|$(winsyspath)|no||yes|||\r\n' \
  > "$work/www/programlist.ini"
www=$(win "$work/www") key=$(win "$work/key")

publish keygen "$key"
expect 0 "private key in $key"
[ -f "$work/key" ] && [ -f "$work/key.pub" ] || fail "keygen made no files"
publish keygen "$key"
expect 1 "exists already"

publish fill "$www"
expect 0 "1 install specifications filled"
# The sample's version is 6.40000.81.69: the second part reads as a signed 16-bit number.
grep -qF "|yes|Tue, 02 Jan 2024 03:04:06 GMT|$(stat -c %s "$sample")|6.-25536.81.69"$'\r' "$work/www/programlist.ini" ||
  fail "fill wrote no fields 5 to 7: $(grep File0 "$work/www/programlist.ini")"

publish hash "$www"
expect 0 "2 files hashed"
grep -qF "/files/tool.zip=$(sha256sum "$work/www/files/tool.zip" | cut -c1-64)" "$work/www/programlist.ini" ||
  fail "no hash of tool.zip in the catalogue"
grep -q $'^Program=/files/tool.zip\r$' "$work/www/programlist.ini" || fail "the catalogue lost its CR LF lines"

publish sign "$www" "$key"
expect 0 "Serial 1, signed with key"
publish verify "$www" "$key.pub"
expect 0 "programlist.ini.sig: good"
publish check "$www" "$key.pub"
expect 0 "no problems found"

sed -i 's/Name=Tool/Name=Toot/' "$work/www/programlist.ini"
publish verify "$www" "$key.pub"
expect 1 "does not verify"
publish
expect 2 "usage: darovad-publish"
echo "darovad-publish under Wine: keygen, hash, sign, verify and check as expected"
