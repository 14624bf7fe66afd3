#!/usr/bin/env bash
# branding_under_wine.sh TOOL WINE_RUN LOADED SOURCE STRIP DAROVAD_EXE SIGNED_DEMO_EXE DEMO_KEY_PUB [NATIVE_TOOL]:
# darovad-publish brand and show under Wine. The stub branded with demo/branding.ini (and with the demo key)
# shows, and loads through the Windows API (LOADED), as the CMake-built exe of that branding does; bad input
# leaves no OUT. With NATIVE_TOOL, only this: the native tool writes the same bytes as the Windows one
# (exit 77, skipped, when the native tree has not built it).
set -euo pipefail
tool=$1 wine_run=$2 loaded=$3 source=$4 strip=$5 exe=$6 signed_exe=$7 demo_key=$8 native=${9:-}
if [ -n "$native" ] && [ ! -x "$native" ]; then
  echo "no native darovad-publish at $native: build the native tree first" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Wine sees the host's root as drive Z:.
win() { local p=${1//\//\\}; echo "Z:$p"; }
# Runs a Windows program; its output, without CR, in $work/out, its exit code in $code.
run() {
  set +e
  "$wine_run" "$@" > "$work/out.raw" 2>&1
  code=$?
  set -e
  tr -d '\r' < "$work/out.raw" > "$work/out"
}
publish() { run "$tool" "$@"; }
same() {  # same A B WHAT: two outputs equal
  diff -u "$1" "$2" >&2 || fail "$3"
}

# The stub as released carries no debug sections, which the resource writer could not move.
"$strip" --strip-debug -o "$work/stub.exe" "$exe"
# The branding with paths of its own folder: the sample's pictures beside it, as it names them.
mkdir -p "$work/brand" "$work/resources"
cp -r "$source/resources/pictures" "$work/resources/"
cp "$source/demo/branding.ini" "$work/brand/branding.ini"
cp "$demo_key" "$work/brand/demo.key.pub"
# [Keys] is the file's last section.
{ cat "$source/demo/branding.ini"; printf 'Key1=demo.key.pub\r\n'; } > "$work/brand/keyed.ini"
stub=$(win "$work/stub.exe") brand=$(win "$work/brand")

if [ -n "$native" ]; then
  publish brand "$stub" "$brand\\keyed.ini" "$(win "$work/windows.exe")"
  [ "$code" = 0 ] || { cat "$work/out" >&2; fail "the Windows tool's brand: exit $code"; }
  "$native" brand "$work/stub.exe" "$work/brand/keyed.ini" "$work/native.exe" > "$work/native.out" 2>&1 ||
    { cat "$work/native.out" >&2; fail "the native tool's brand failed"; }
  cmp "$work/windows.exe" "$work/native.exe" || fail "the two builds of the tool wrote different bytes"
  echo "darovad-publish brand: the native and the Windows tool write the same bytes"
  exit 0
fi

publish brand "$stub" "$brand\\branding.ini" "$(win "$work/demo.exe")"
[ "$code" = 0 ] || { cat "$work/out" >&2; fail "brand: exit $code"; }
grep -qF "demo.exe: branded from $brand\\branding.ini, 0 publisher keys" "$work/out" || fail "brand said: $(cat "$work/out")"
publish show "$(win "$exe")" && cp "$work/out" "$work/show-built"
publish show "$(win "$work/demo.exe")" && cp "$work/out" "$work/show-branded"
grep -qxF "ProductFamily: Brightwater Software" "$work/show-built" || fail "show of the built exe: $(cat "$work/show-built")"
same "$work/show-built" "$work/show-branded" "show of the branded stub differs from the built exe's"
run "$loaded" "$(win "$exe")" && cp "$work/out" "$work/loaded-built"
run "$loaded" "$(win "$work/demo.exe")" && cp "$work/out" "$work/loaded-branded"
grep -qxF "BaseUrl: http://127.0.0.1:8321" "$work/loaded-built" || fail "LoadString of the built exe: $(cat "$work/loaded-built")"
same "$work/loaded-built" "$work/loaded-branded" "what Windows loads from the branded stub differs from the built exe's"

publish brand "$stub" "$brand\\keyed.ini" "$(win "$work/signed.exe")"
[ "$code" = 0 ] || { cat "$work/out" >&2; fail "brand with the key: exit $code"; }
publish show "$(win "$signed_exe")" && cp "$work/out" "$work/show-signed-built"
publish show "$(win "$work/signed.exe")" && cp "$work/out" "$work/show-signed-branded"
grep -q "^Key1: [0-9a-f]\{16\}$" "$work/show-signed-built" || fail "show of the signed demo names no key"
same "$work/show-signed-built" "$work/show-signed-branded" "show of the stub branded with the key differs"
run "$loaded" "$(win "$signed_exe")" && cp "$work/out" "$work/loaded-signed-built"
run "$loaded" "$(win "$work/signed.exe")" && cp "$work/out" "$work/loaded-signed-branded"
same "$work/loaded-signed-built" "$work/loaded-signed-branded" "what Windows loads from the keyed stub differs"

# Bad input: every problem on its line, exit 1, and nothing at OUT or beside it.
sed -e 's/^MailTitle=.*/MailTitle=/' -e 's/^FileVersion=.*/FileVersion=1.2/' -e 's/^Logo=.*/Logo=..\/resources\/pictures\/darovad.ico/' \
  "$work/brand/branding.ini" > "$work/brand/bad.ini"
before=$(ls "$work")
publish brand "$stub" "$brand\\bad.ini" "$(win "$work/bad.exe")"
[ "$code" = 1 ] || { cat "$work/out" >&2; fail "brand of a bad branding: exit $code"; }
for line in ":17: MailTitle: empty" ":34: FileVersion: \"1.2\" is no version a.b.c.d of numbers 0 to 65535" \
            ":44: ../resources/pictures/darovad.ico: not a BMP picture"; do
  grep -qxF "$brand\\bad.ini$line" "$work/out" || { cat "$work/out" >&2; fail "no line $line"; }
done
[ "$(wc -l < "$work/out")" = 3 ] || { cat "$work/out" >&2; fail "more than the three problems"; }
[ "$(ls "$work")" = "$before" ] || fail "a bad branding left files: $(ls "$work")"
publish brand "$(win "$work/brand/demo.key.pub")" "$brand\\branding.ini" "$(win "$work/bad.exe")"
[ "$code" = 1 ] && grep -qF "demo.key.pub: not a DARovad stub" "$work/out" || fail "a key file taken as a stub: $(cat "$work/out")"
[ ! -e "$work/bad.exe" ] || fail "OUT written from a file that is no stub"
echo "darovad-publish under Wine: brand and show give what the built exes carry, and bad input leaves no OUT"
