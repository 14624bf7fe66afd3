#!/usr/bin/env bash
# signed_setup_under_wine.sh: the stub branded with the demo branding, signed with Authenticode by osslsigncode, verified, and installing the demo under Wine.
#
# Usage: signed_setup_under_wine.sh BUILD   (the Windows build tree, with DARovad.exe,
# darovad-publish.exe and demo-www). The code-signing certificate comes from a
# throwaway CA made here for the run; nothing of it outlives the run's folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: signed_setup_under_wine.sh BUILD}" && pwd)
e2e_name="signed setup test"
# shellcheck source=tests/e2e/wine_e2e_common.sh
. "$top/tests/e2e/wine_e2e_common.sh"

e2e_start "$build/signed-setup-test"
quietly() { "$@" >/dev/null 2>&1; }
win() { echo "Z:${1//\//\\}"; }
publish() { timeout 120 wine "$build/darovad-publish.exe" "$@" 2>>"$work/wine.log" | tr -d '\r'; }

echo "== a throwaway CA and its code-signing certificate"
ca=$work/ca
make_signing_ca "$ca"
check "the signer's certificate is the CA's" quietly openssl verify -CAfile "$ca/ca.pem" -purpose any "$ca/signer.pem"

echo "== the stub branded with the demo branding"
# The stub as released carries no debug sections, which brand could not move.
stub=$work/stub.exe
"$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")" --strip-debug -o "$stub" "$build/DARovad.exe"
branded=$work/Branded.exe
publish brand "$(win "$stub")" "$(win "$top/demo/branding.ini")" "$(win "$branded")" >"$work/brand.out" || true
check "brand wrote the setup" test -s "$branded"
publish show "$(win "$build/DARovad.exe")" >"$work/show-built.txt" || true
publish show "$(win "$branded")" >"$work/show-branded.txt" || true
check "show names the demo publisher" grep -qxF "ProductFamily: Brightwater Software" "$work/show-branded.txt"
check "show prints the same for the built and the branded exe" cmp -s "$work/show-built.txt" "$work/show-branded.txt"

echo "== signed with osslsigncode"
signed=$work/setup/BrightwaterSetup.exe
osslsigncode sign -certs "$ca/signer.pem" -key "$ca/signer.key" -h sha256 -n "Brightwater Software Setup" \
  -i "http://www.brightwater.example/" -in "$branded" -out "$signed" >"$work/sign.out" 2>&1 || true
check "osslsigncode signed it" test -s "$signed"
verify_code=0
osslsigncode verify -CAfile "$ca/ca.pem" -in "$signed" >"$work/verify.out" 2>&1 || verify_code=$?
check "osslsigncode verify passes" test "$verify_code" = 0
check "  its signature checked" grep -q "Signature verification: ok" "$work/verify.out"
refused=0
publish brand "$(win "$signed")" "$(win "$top/demo/branding.ini")" "$(win "$work/again.exe")" >/dev/null || refused=$?
check "a signed stub is not branded again: exit 1" test "$refused" = 1
check "  and no setup is left behind" test ! -e "$work/again.exe"

echo "== the signed setup installs the demo"
run "$(win "$signed")" /quiet /programs=all '/log=C:\signed.log'
check "exit code 0" test "$code" = 0
check "the editor installed" test -f "$install/Editor/editor.exe"
check "the viewer installed" test -f "$install/Viewer/bin/viewer.exe"
check "the notes installed" test -f "$install/Notes/notes.exe"
check "the log says so" log_has signed.log "Installation complete"

e2e_verdict
