#!/usr/bin/env bash
# brand_stubs.sh OUT STRIP SOURCE STUB DEMO_KEY_PUB TOOL...: the install runs' wizards made as a publisher
# makes theirs, by darovad-publish brand (TOOL..., the Windows tool under Wine) from the stub:
# OUT/DARovad.exe with demo/branding.ini, OUT/signed-demo/DARovad.exe with the demo key as well.
set -euo pipefail
out=${1:?usage: brand_stubs.sh OUT STRIP SOURCE STUB DEMO_KEY_PUB TOOL...}
strip=$2 source=$3 stub=$4 demo_key=$5
shift 5
win() { local p=${1//\//\\}; echo "Z:$p"; }
rm -rf "$out"
mkdir -p "$out/signed-demo" "$out/work/brand"
# The stub as released carries no debug sections, which brand could not move.
"$strip" --strip-debug -o "$out/work/stub.exe" "$stub"
# The sample branding as it stands, and a copy beside the key naming it; the copy's pictures stay the
# stub's, which are the sample's.
cp "$demo_key" "$out/work/brand/demo.key.pub"
sed -n '/^\[Pictures\]/q;p' "$source/demo/branding.ini" > "$out/work/brand/keyed.ini"
printf '[Keys]\r\nKey1=demo.key.pub\r\n' >> "$out/work/brand/keyed.ini"
"$@" brand "$(win "$out/work/stub.exe")" "$(win "$source/demo/branding.ini")" "$(win "$out/DARovad.exe")" >/dev/null
"$@" brand "$(win "$out/work/stub.exe")" "$(win "$out/work/brand/keyed.ini")" "$(win "$out/signed-demo/DARovad.exe")" >/dev/null
rm -rf "$out/work"
