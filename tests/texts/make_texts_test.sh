#!/usr/bin/env bash
# make_texts_test.sh: tools/make-texts refuses language files that a build must not take, naming the fault.
# make_texts_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

cat >"$work/en.txt" <<'TEXTS'
@language en 0x09 0x01
CAPTION %1 Setup
PERCENT 100%% of %1 and %2
PLAIN \sLead and \\ back
TEXTS

# expect NAME CONTENT_OF_de.txt FAULT: the fault make-texts must print, "" for none.
expect() {
  local name=$1 content=$2 fault=$3
  printf '%s\n' "$content" >"$work/de.txt"
  local out
  out=$(python3 "$source_dir/tools/make-texts" "$work/out" "$work/en.txt" "$work/de.txt" 2>&1)
  local rc=$?
  if [ -z "$fault" ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: refused: $out"; status=1
  elif [ -n "$fault" ] && { [ $rc -eq 0 ] || ! grep -qF -- "$fault" <<<"$out"; }; then
    echo "FAIL $name: wanted \"$fault\", got ($rc): $out"; status=1
  else
    echo "ok   $name"
  fi
}

good='@language de 0x07 0x01
CAPTION %1 Installation
PERCENT %2 und 100%% von %1
PLAIN Blei'
expect "a whole language" "$good" ""
expect "a text missing" "$(sed '/^PLAIN/d' <<<"$good")" "de.txt lacks PLAIN"
expect "a placeholder lost" "$(sed 's/^PERCENT .*/PERCENT 100%% von %1/' <<<"$good")" "PERCENT has placeholders ['1'], en.txt ['1', '2']"
expect "a placeholder added" "$(sed 's/^PLAIN .*/PLAIN %1/' <<<"$good")" "PLAIN has placeholders ['1']"
expect "a text English lacks" "$good
EXTRA Mehr" "de.txt names EXTRA, which en.txt does not"
expect "a name twice" "$good
PLAIN Noch einmal" "PLAIN is given twice"
expect "an empty text" "$(sed 's/^PLAIN .*/PLAIN /' <<<"$good")" "PLAIN is empty"
expect "a letter Windows-1252 lacks" "$(sed 's/^PLAIN .*/PLAIN Ω/' <<<"$good")" "PLAIN has a letter Windows-1252 lacks"
expect "an unknown escape" "$(sed 's/^PLAIN .*/PLAIN a\\q/' <<<"$good")" "unknown escape"
expect "no language line" "$(sed '/^@language/d' <<<"$good")" "de.txt: no @language line"
expect "another file's code" "$(sed 's/^@language de/@language fr/' <<<"$good")" "expected @language de PRIMARY SUB"

# The made table keeps the escapes' bytes and the pseudo-language's placeholders.
expect "the files made again" "$good" ""
grep -qF '" Lead and \134 back",' "$work/out/text_tables_posix.cpp" || { echo "FAIL escapes in the native table"; status=1; }
grep -qF '1026, L" Lead and \x005c back"' "$work/out/darovad_texts.rc" || { echo "FAIL escapes in the .rc"; status=1; }
grep -qF '"[!!! %1 S\351t\374p ~~ !!!]",' "$work/out/text_tables_posix.cpp" || { echo "FAIL the pseudo-language"; status=1; }
grep -qF 'LANGUAGE 0x07, 0x01' "$work/out/darovad_texts.rc" || { echo "FAIL the second LANGUAGE"; status=1; }
exit $status
