#!/usr/bin/env bash
# publishing_readme_under_wine.sh: the README's "Publishing in five commands", run exactly as written with the Linux tool and with the Windows tool under Wine, and the setup they make installing under Wine.
#
# Usage: publishing_readme_under_wine.sh BUILD NATIVE_PUBLISH   (the Windows build tree, with DARovad.exe,
# darovad-publish.exe and demo-www; the native tree's darovad-publish: exit 77, skipped, when it is
# missing). Each run works in a folder of its own holding what the README says it holds: the stub,
# the programs' folders, a code-signing certificate from a throwaway CA and a copy of the sample
# branding naming the key.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: publishing_readme_under_wine.sh BUILD NATIVE_PUBLISH}" && pwd)
native=${2:?usage: publishing_readme_under_wine.sh BUILD NATIVE_PUBLISH}
e2e_name="publishing test"
if [ ! -x "$native" ]; then
  echo "$e2e_name: no native darovad-publish at $native (build the native tree first); skipped"
  exit 77
fi
native=$(cd "$(dirname "$native")" && pwd)/$(basename "$native")
# shellcheck source=tests/e2e/wine_e2e_common.sh
. "$top/tests/e2e/wine_e2e_common.sh"

e2e_start "$build/publishing-test"
win() { echo "Z:${1//\//\\}"; }

# The commands as the README writes them, one a line.
commands=$(awk '/^## Publishing in five commands/ { on = 1; next } /^## / { on = 0 }
                on && /^    (darovad-publish|osslsigncode) / { sub(/^    /, ""); print }' "$top/README.md")
check "the README gives five commands" test "$(printf '%s\n' "$commands" | grep -c .)" = 5

echo "== what the folder holds before the first command"
ca=$work/ca
make_signing_ca "$ca"
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
# prepare DIR TOOL: the README's starting folder in DIR, with `darovad-publish` on the PATH running TOOL...
prepare() {
  local dir=$1
  shift
  mkdir -p "$dir/bin" "$dir/programs/editor"
  # The stub as released: stripped.
  "$strip" --strip-debug -o "$dir/DARovad.exe" "$build/DARovad.exe"
  unzip -q "$build/demo-www/files/editor.zip" -d "$dir/programs/editor"
  cp "$ca/signer.pem" "$ca/signer.key" "$dir/"
  # The sample's texts, versions and keys section; its pictures, named relative to the repo, left out.
  sed '/^\[Pictures\]/,/^\[Keys\]/{/^\[Keys\]/!d}' "$top/demo/branding.ini" >"$dir/branding.ini"
  printf 'Key1=publisher.key.pub\r\n' >>"$dir/branding.ini"
  printf '#!/bin/sh\nexec %s "$@"\n' "$*" >"$dir/bin/darovad-publish"
  chmod +x "$dir/bin/darovad-publish"
}
# publish DIR: the README's commands in DIR, each line's output kept, each exit code checked.
publish() {
  local dir=$1 line status n=0
  while IFS= read -r line; do
    n=$((n + 1))
    status=0
    (cd "$dir" && PATH=$dir/bin:$PATH bash -c "$line") >"$dir/command-$n.out" 2>&1 || status=$?
    check "  command $n exits 0: ${line%% --*}" test "$status" = 0
  done <<<"$commands"
}
# verified DIR TOOL...: what the commands made checks clean.
verified() {
  local dir=$1 id status=0
  shift
  (cd "$dir" && "$@" check www publisher.key.pub) >"$dir/check.out" 2>&1 || status=$?
  check "  check www publisher.key.pub finds nothing wrong" test "$status" = 0
  id=$(tr -d '\r' <"$dir/command-1.out" | sed -n 's/^key \([0-9a-f]\{16\}\): .*/\1/p')
  (cd "$dir" && "$@" show MySetup.exe) | tr -d '\r' >"$dir/show.out"
  check "  the setup carries the key keygen made" grep -qx "Key1: $id" "$dir/show.out"
  check "  the setup speaks for the branding" grep -qx "ProductFamily: Brightwater Software" "$dir/show.out"
  check "  osslsigncode verify passes" quietly osslsigncode verify -CAfile "$ca/ca.pem" -in "$dir/MySetup-signed.exe"
}
quietly() { "$@" >/dev/null 2>&1; }

echo "== with the Linux tool"
prepare "$work/linux" "$native"
publish "$work/linux"
verified "$work/linux" "$native"

echo "== with the Windows tool under Wine"
prepare "$work/windows" wine "$build/darovad-publish.exe"
publish "$work/windows"
verified "$work/windows" wine "$build/darovad-publish.exe"
check "both tools zip the program to the same bytes" \
  cmp -s "$work/linux/www/files/editor.zip" "$work/windows/www/files/editor.zip"

echo "== the Windows tool's setup installs from its folder"
"$top/tools/demo-server" stop "$work/demo" >/dev/null
"$top/tools/demo-server" start "$work/demo" "$work/windows/www" >/dev/null
run "$(win "$work/windows/MySetup-signed.exe")" /quiet /programs=all '/log=C:\publishing.log'
check "exit code 0" test "$code" = 0
check "the editor installed" test -f "$install/editor.exe"
check "the catalogue's signature verified: its serial kept" log_has publishing.log "CatalogueSerial = 1"
check "the archive matched its pin" log_has publishing.log 'download\files\editor.zip: matches'
check "the log says it is complete" log_has publishing.log "Installation complete"

e2e_verdict
