#!/usr/bin/env bash
# pe_resources_under_wine.sh CHECK OWN_STRING DLL STUB WINE_RUN STRIP: darovad-publish's resource writer on the real stub under Wine: the loader reads the new resources, a branded program prints its new string, a branded DLL loads moved and runs, and the result signs and verifies with osslsigncode.
set -euo pipefail
check=$1 own_string=$2 dll=$3 stub=$4 wine_run=$5 strip=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
win() { local p=${1//\//\\}; echo "Z:$p"; }
# Runs a Windows program; its output in $work/out.txt, its exit code in $code.
run() {
  set +e
  "$wine_run" "$@" > "$work/out" 2>"$work/err"
  code=$?
  set -e
  tr -d '\r' < "$work/out" > "$work/out.txt"
}

# A release stub is stripped: the resources are followed by the base relocations alone.
"$strip" -o "$work/stub.exe" "$stub"
"$strip" -o "$work/own_string_built.exe" "$own_string"
"$strip" -o "$work/greeting.dll" "$dll"
run "$check" brand "$(win "$work/stub.exe")" "$(win "$work/branded.exe")"
cat "$work/out.txt"
[ "$code" = 0 ] || fail "the branded stub's checks (exit $code)"

run "$check" string "$(win "$work/own_string_built.exe")" "$(win "$work/own_string.exe")" "Acme says hello"
[ "$code" = 0 ] || { cat "$work/out.txt" >&2; fail "the small program's string (exit $code)"; }
run "$work/own_string.exe"
[ "$code" = 0 ] && grep -qx "Acme says hello" "$work/out.txt" ||
  { cat "$work/out.txt" >&2; fail "the branded small program did not print its new string (exit $code)"; }

run "$check" relocated "$(win "$work/greeting.dll")" "$(win "$work/greeting_branded.dll")"
[ "$code" = 0 ] || { cat "$work/out.txt" >&2; fail "the branded DLL, moved (exit $code)"; }

# A throwaway code-signing certificate of its own, trusted for the verification alone.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=DARovad test publisher" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "Acme Tools Setup" \
  -in "$work/branded.exe" -out "$work/signed.exe" > "$work/sign.txt" 2>&1 || { cat "$work/sign.txt" >&2; fail "osslsigncode sign"; }
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" > "$work/verify.txt" 2>&1 ||
  { cat "$work/verify.txt" >&2; fail "osslsigncode verify"; }
grep -q "Signature verification: ok" "$work/verify.txt" || { cat "$work/verify.txt" >&2; fail "no good signature"; }

run "$check" refuses "$(win "$work/signed.exe")"
[ "$code" = 0 ] || { cat "$work/out.txt" >&2; fail "a signed image was not refused (exit $code)"; }
echo "pe resources under Wine: all checks held"
