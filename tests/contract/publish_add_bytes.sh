#!/usr/bin/env bash
# publish_add_bytes.sh TOOL [WINE_RUN]: darovad-publish add gives one archive, byte for byte, from the native build and from the Windows build under Wine; check passes on the folder it made and after remove.
#
# Both trees run this against the one SHA-256 below, so that neither tree
# needs the other's build. A change of the archive's layout (or of zlib's
# output) changes it: make the folder with this script's make_tree, run
# either build's add, and write the new sum here.
set -euo pipefail
tool=$1 wine_run=${2:-}
expected=6a1508790c9988e2a4aa9ce491bf0a8ef4f9e290e081c66ec3ac2b07be8e1bce
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Entries carry local times: one zone for every run, which Wine and the native world both follow.
export TZ=UTC0

# A program's folder: text that deflates, noise that does not (several
# deflate pieces each), small, empty and nested files, an empty folder.
make_tree() {
  local src=$1
  mkdir -p "$src/bin" "$src/data/deep" "$src/empty"
  perl -MDigest::SHA=sha256 -e '
    my ($src) = @ARGV;
    sub put { my ($name, $bytes) = @_; open my $f, ">:raw", "$src/$name" or die; print $f $bytes; close $f; }
    my $noise = ""; $noise .= sha256("noise" . $_) for 1 .. 80000;
    put("bin/tool.exe", "MZ" . substr($noise, 0, 150000));
    put("data/noise.bin", $noise);
    put("data/words.txt", join("", map { "word " . ($_ * 7919 % 100003) . " and more words\r\n" } 1 .. 120000));
    put("data/deep/a.txt", "a");
    put("Readme.txt", "Read me first.\r\n" x 40);
    put("zero.dat", "");' "$src"
  local hour=10
  find "$src" -type f | sort | while read -r file; do
    touch -t "2024010203${hour}.05" "$file"  # an odd second, rounded up in the archive
    hour=$((hour + 1))
  done
}

if [ -n "$wine_run" ]; then
  win() { local p=${1//\//\\}; echo "Z:$p"; }
  publish() { "$wine_run" "$tool" "$@" >"$work/out" 2>&1; }
else
  win() { echo "$1"; }
  publish() { "$tool" "$@" >"$work/out" 2>&1; }
fi
run() { publish "$@" || { tr -d '\r' <"$work/out" >&2; fail "$1 exited non-zero"; }; }

make_tree "$work/src"
mkdir "$work/www"
www=$(win "$work/www")
run add "$www" Demo "$(win "$work/src")" --name "Demo program" --version 1.0 --exe bin\\tool.exe
sum=$(sha256sum "$work/www/files/demo.zip" | cut -c1-64)
[ "$sum" = "$expected" ] || fail "the archive's SHA-256 is $sum, expected $expected"
unzip -tq "$work/www/files/demo.zip" >/dev/null || fail "unzip -t refuses the archive"
run hash "$www"
run check "$www"
grep -q "no problems found" "$work/out" || fail "check: $(cat "$work/out")"
run remove "$www" Demo
[ ! -e "$work/www/files/demo.zip" ] || fail "remove left the archive"
run check "$www"
grep -q "no problems found" "$work/out" || fail "check after remove: $(cat "$work/out")"
echo "darovad-publish add: the archive's bytes as expected ($sum); check passes after add and remove"
