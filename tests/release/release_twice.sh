#!/usr/bin/env bash
# release_twice.sh SOURCE WINE_RUN: tools/release in two fresh clones of SOURCE's committed HEAD, in
# folders of different lengths, gives the same bytes in every dist file; the release programs start
# (the Windows ones under Wine).
set -euo pipefail
source=$1 wine_run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

commit=$(git -C "$source" rev-parse HEAD)
clones=("$work/a" "$work/a-clone-in-a-longer-folder/b")
for clone in "${clones[@]}"; do
  mkdir -p "$(dirname "$clone")"
  # Nothing of the source's trees comes along: each clone builds everything itself.
  git clone -q --no-checkout "$source" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  echo "== tools/release in $clone"
  "$clone/tools/release" > "$clone.log" 2>&1 || { tail -n 40 "$clone.log" >&2; fail "tools/release failed in $clone"; }
done

one=${clones[0]}/dist two=${clones[1]}/dist
[ "$(ls "$one")" = "$(ls "$two")" ] || fail "the dist folders hold different files: $(ls "$one") / $(ls "$two")"
for file in DARovad.exe darovad-publish darovad-publish.exe PUBLISHING.txt SHA256SUMS; do
  [ -s "$one/$file" ] || fail "no $file in dist"
  cmp "$one/$file" "$two/$file" || fail "$file differs between the two builds (the first byte above)"
done
(cd "$one" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match the files"
echo "the two builds are byte for byte the same"

# The Linux tool runs here and needs no library at all.
if readelf -d "$one/darovad-publish" | grep -q NEEDED; then fail "darovad-publish needs shared libraries"; fi
set +e
"$one/darovad-publish" > "$work/usage" 2>&1
code=$?
set -e
[ "$code" = 2 ] && grep -q '^usage: darovad-publish' "$work/usage" || { cat "$work/usage" >&2; fail "darovad-publish gave $code, not its usage"; }

# The release stub starts under Wine: a wrong option, quiet, is refused with 3 and no box.
set +e
timeout 120 "$wine_run" "$one/DARovad.exe" /quiet /no-such-option
code=$?
timeout 120 "$wine_run" "$one/darovad-publish.exe" > "$work/usage.exe" 2>&1
exe_code=$?
set -e
[ "$code" = 3 ] || fail "DARovad.exe /quiet /no-such-option exited $code under Wine, not 3"
[ "$exe_code" = 2 ] && grep -q '^usage: darovad-publish' "$work/usage.exe" ||
  { cat "$work/usage.exe" >&2; fail "darovad-publish.exe gave $exe_code under Wine, not its usage"; }
echo "PASS"
