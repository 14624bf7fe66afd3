#!/usr/bin/env bash
# command_line_under_wine.sh: the real DARovad.exe started with arguments under Wine, its exit code, files, registry and log read.
#
# Usage: command_line_under_wine.sh BUILD   (the Windows build tree, with DARovad.exe and demo-www)
# The demo branding's base URL is 127.0.0.1:8321, which other tests rely on being unserved, so
# the whole run moves into a network namespace of its own (root only), where the demo
# publisher is served on that address with nginx and a tinyproxy beside it, both stopped after.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: command_line_under_wine.sh BUILD}" && pwd)
e2e_name="command-line test"
# shellcheck source=tests/e2e/wine_e2e_common.sh
. "$top/tests/e2e/wine_e2e_common.sh"

# A small disk of its own, mapped as X: (see "a disk too small" below), unmounted on every path once
# Wine has let go of it (and, in the script's own mount namespace, gone with it even when killed).
small_disk=
unmount_small_disk() {
  [ -n "$small_disk" ] || return 0
  wineserver -k 2>/dev/null || true
  umount "$small_disk" 2>/dev/null || umount -l "$small_disk"
  small_disk=
}
e2e_cleanup_more() {
  unmount_small_disk || true
  "$top/tools/test-servers" stop "$work/servers" >/dev/null 2>&1 || true
}
e2e_start "$build/command-line-test"
mkdir -p "$work/servers/www"
"$top/tools/test-servers" start "$work/servers" >/dev/null
proxy_port=$(sed -n 's/^proxy=//p' "$work/servers/ports")
requests() { grep -c 'GET /' "$work/demo/access.log" 2>/dev/null || true; }
fresh_install() {
  rm -rf "$install" "$work/setup/download"
  wine reg delete 'HKLM\Software\Brightwater' /f >/dev/null 2>&1 || true

}

echo "== a wrong command line: exit 3, nothing written, the reason in the log"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all /bogus '/log=C:\wrong.log'
check "exit code 3" test "$code" = 3
check "the reason logged" log_has wrong.log '"/bogus" is not an option of this setup.'
check "the usage logged" log_has wrong.log '/programs=A,B|all'
check "nothing installed" test ! -e "$install"
check "nothing downloaded" test ! -e "$work/setup/download"
check "the language logged" log_has wrong.log 'Language: en ('
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all /bogus /lang=zz '/log=C:\wrong-zz.log'
check "a language not built in: English, and why" log_has wrong-zz.log 'Language: en (/lang=zz is not built in)'
check "  the reason in English" log_has wrong-zz.log '"/bogus" is not an option of this setup.'
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all /bogus /LANG=qps '/log=C:\wrong-qps.log'
check "the pseudo-language chosen" log_has wrong-qps.log 'Language: qps (/lang=qps)'
check "  the reason in it" log_has wrong-qps.log '[!!! "/bogus" '
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all '/log=C:\no such folder\x.log'
check "a log that cannot be opened: exit 3" test "$code" = 3
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=nosuch '/log=C:\unknown.log'
check "a program the catalogue does not name: exit 3" test "$code" = 3
check "  its reason logged" log_has unknown.log 'The catalogue names no program "nosuch".'
check "  nothing installed" test ! -e "$install/Viewer"

echo "== a quiet install of two programs"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /QUIET /programs=viewer,Notes '/log=C:\quiet.log'
check "exit code 0" test "$code" = 0
check "the viewer installed" test -f "$install/Viewer/bin/viewer.exe"
check "the notes installed" test -f "$install/Notes/notes.exe"
check "the editor left out" test ! -e "$install/Editor"
check "the setup copied into the install folder" test -f "$install/DARovad.exe"
check "the viewer's shortcut" test -f "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brightwater Software/Picture Viewer.lnk"
check "the install folder remembered" sh -c "wine reg query 'HKLM\\Software\\Brightwater' /v InstallPath 2>/dev/null | grep -q 'Brightwater Software'"
check "the catalogue's request logged" log_has quiet.log 'GET http://127.0.0.1:8321/programlist.ini: HTTP/1.1 200 OK'
check "each file's request logged" log_has quiet.log 'GET http://127.0.0.1:8321/files/viewer.zip: HTTP/1.1 200 OK'
check "each file written logged" log_has quiet.log 'Wrote C:\Program Files\Brightwater Software\Viewer\bin\viewer.exe'
check "the registry logged" log_has quiet.log 'Registry value HKEY_LOCAL_MACHINE\Software\Brightwater\InstallPath'
check "the shortcut logged" log_has quiet.log 'Shortcut Brightwater Software\Picture Viewer to'
check "the end logged" log_has quiet.log 'Exit code 0'

echo "== offline from the install folder: nothing requested"
before=$(requests)
run 'C:\Program Files\Brightwater Software\DARovad.exe' /quiet /offline /programs=viewer '/log=C:\offline.log'
check "exit code 0" test "$code" = 0
check "no request" test "$(requests)" = "$before"
check "the offline setting logged" log_has offline.log 'Settings: offline'

echo "== /update: nothing changed, then one program's release, then a program the catalogue dropped"
# The demo publisher served from a copy whose catalogue the section changes.
cp -r "$build/demo-www" "$work/www"
"$top/tools/demo-server" stop "$work/demo" >/dev/null
"$top/tools/demo-server" start "$work/demo" "$work/www" >/dev/null
# The program archives a run's log (relative to C:\) says it fetched or found current, one a line;
# the demo pins its archives, so one in the cache is taken without a request.
archives_taken() { sed -n 's|.*  File http://[^ ]*/files/\([^:]*\): .*|\1|p' "$drive_c/$1"; }
# The publisher changes the catalogue: its time moves on a minute, since an HTTP
# date tells seconds only and a change of the same length in the same second
# would look like the copy the setup holds.
publish() {
  local file=$work/www/programlist.ini was
  was=$(stat -c %Y "$file")
  sed -i "$@" "$file"
  touch -d "@$((was + 60))" "$file"
}
run 'C:\Program Files\Brightwater Software\DARovad.exe' /update '/log=C:\update-none.log'
check "nothing to update: exit 0" test "$code" = 0
check "  logged" log_has update-none.log "Nothing to update: every installed program is the catalogue's release."
check "  each installed program found current" sh -c "grep -q 'Current: Viewer' '$drive_c/update-none.log' && grep -q 'Current: Notes' '$drive_c/update-none.log'"
check "  no archive taken" test -z "$(archives_taken update-none.log)"
check "  the editor, never installed, left out" test ! -e "$install/Editor"
publish '/^\[Viewer\]/,/^\[/ s/^Version=1\.4/Version=1.5/'
run 'C:\Program Files\Brightwater Software\DARovad.exe' /update '/log=C:\update-one.log'
check "one program updated: exit 0" test "$code" = 0
check "  the viewer selected, marked with its installed release" log_has update-one.log 'Selected Viewer: Brightwater Picture Viewer v1.5 (installed: 1.4)'
check "  the notes found current" log_has update-one.log 'Current: Notes'
check "  only the viewer's archive taken" test "$(archives_taken update-one.log)" = viewer.zip
check "  its record holds the new release" grep -q "^release	1.5	" "$install/installed/Viewer.txt"
check "  its entry the new version" sh -c "wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brightwater_Viewer' /v DisplayVersion 2>/dev/null | grep -q '1\.5'"
publish -e 's/^Count=3/Count=2/' -e '/^Program2=Notes/d'
run 'C:\Program Files\Brightwater Software\DARovad.exe' /update '/log=C:\update-gone.log'
check "a program the catalogue dropped: exit 0" test "$code" = 0
check "  left alone, logged" log_has update-gone.log 'Left alone: Notes is installed, but the catalogue no longer lists it.'
check "  nothing else to update" log_has update-gone.log "Nothing to update: every installed program is the catalogue's release."
check "  no archive taken" test -z "$(archives_taken update-gone.log)"
check "  the notes still installed" test -f "$install/Notes/notes.exe"
"$top/tools/demo-server" stop "$work/demo" >/dev/null
"$top/tools/demo-server" start "$work/demo" "$build/demo-www" >/dev/null

echo "== download only, into another folder, without icons"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /downloadonly /noicons /programs=all '/dir=C:\Downloads Only' '/log=C:\download.log'
check "exit code 0" test "$code" = 0
check "the archives downloaded" test -f "$drive_c/Downloads Only/download/files/editor.zip"
check "nothing unpacked" test ! -e "$drive_c/Downloads Only/Editor"

echo "== through the proxy"
fresh_install
: >"$work/servers/tinyproxy.log"
run 'Z:'"$work"'\setup\DARovad.exe' /quiet "/proxy=127.0.0.1:$proxy_port" /programs=notes '/log=C:\proxy.log'
check "exit code 0" test "$code" = 0
check "the notes installed" test -f "$install/Notes/notes.exe"
check "the requests went through the proxy" grep -q 'notes.zip' "$work/servers/tinyproxy.log"

echo "== an install folder that cannot be made: exit 5"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=notes '/dir=Q:\nowhere' '/log=C:\folder.log'
check "exit code 5" test "$code" = 5
check "the reason logged" log_has folder.log 'The install folder cannot be made or written'

echo "== a disk too small: exit 5 before any download, the numbers logged; with room, the install"
fresh_install
mkdir -p "$work/small-disk"
mount -t tmpfs -o size=48m tmpfs "$work/small-disk"
small_disk=$work/small-disk
ln -sfn "$small_disk" "$WINEPREFIX/dosdevices/x:"
# The setup runs from its install folder there (so it copies nothing of itself), with the archives
# in its cache: their unpacked sizes are known before the run, and the disk has 32 KB left.
mkdir -p "$small_disk/Brightwater/download"
cp -r "$build/demo-www/files" "$build/demo-www/runtime" "$small_disk/Brightwater/download/"
cp "$build/DARovad.exe" "$small_disk/Brightwater/DARovad.exe"
avail=$(df -B1 --output=avail "$small_disk" | tail -n1)
head -c $((avail - 32768)) /dev/zero >"$small_disk/filler"
run 'X:\Brightwater\DARovad.exe' /quiet /programs=all '/dir=X:\Brightwater' '/log=C:\room.log'
check "exit code 5" test "$code" = 5
check "the box's numbers logged, answered Cancel" \
  grep -qE 'Box "Not enough room on the disk: the installation needs [0-9.]+ (KB|MB) on X:, [0-9.]+ KB free\. .*": Cancel' \
  "$drive_c/room.log"
check "the sums logged" grep -qE 'Room needed: .*[0-9]+ bytes\) on X:, .* free, not enough' "$drive_c/room.log"
check "no archive requested" sh -c "! grep -qE 'GET http://[^ ]*/(files|runtime)/' '$drive_c/room.log'"
check "nothing unpacked" test ! -e "$small_disk/Brightwater/Editor"
# Nothing of the notes' archive can be told before it comes (the catalogue gives no size of it);
# once it is in the cache, its files are more than the disk has left.
rm -rf "$small_disk/Brightwater/download/files" "$small_disk/Brightwater/download/runtime" "$small_disk/filler"
avail=$(df -B1 --output=avail "$small_disk" | tail -n1)
head -c $((avail - 65536)) /dev/zero >"$small_disk/filler"
run 'X:\Brightwater\DARovad.exe' /quiet /programs=notes '/dir=X:\Brightwater' '/log=C:\room-late.log'
check "an archive too large once it came: exit code 5" test "$code" = 5
check "  it was fetched" grep -q 'GET http://[^ ]*/files/notes.zip: HTTP/1.1 200' "$drive_c/room-late.log"
check "  then the box's numbers logged" \
  grep -qE 'Box "Not enough room on the disk: the installation needs [0-9.]+ KB on X:, [0-9.]+ KB free\. ' \
  "$drive_c/room-late.log"
check "  nothing unpacked" test ! -e "$small_disk/Brightwater/Notes"
rm "$small_disk/filler"
run 'X:\Brightwater\DARovad.exe' /quiet /programs=all '/dir=X:\Brightwater' '/log=C:\room-made.log'
check "room made: exit code 0" test "$code" = 0
check "  the editor installed" test -f "$small_disk/Brightwater/Editor/editor.exe"
unmount_small_disk
rm -f "$WINEPREFIX/dosdevices/x:"
wineserver -p </dev/null >/dev/null 2>&1

echo "== offline without a catalogue: exit 4"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /offline /programs=notes '/log=C:\nocatalogue.log'
check "exit code 4" test "$code" = 4
check "the offer of online mode declined" log_has nocatalogue.log 'switch to online installation mode?": No'

echo "== offline with a catalogue larger than setup reads: exit 4, the box logged, the user's copy kept"
fresh_install
mkdir -p "$work/setup/download"
# Sparse: a catalogue at its start, read whole it would be used.
cp "$build/demo-www/programlist.ini" "$work/setup/download/programlist.ini"
truncate -s 17M "$work/setup/download/programlist.ini"
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /offline /programs=notes '/log=C:\toolarge.log'
check "exit code 4" test "$code" = 4
check "the box logged" log_has toolarge.log 'The program listing (programlist.ini) is larger than 16 MiB, so setup does not read it.'
check "the user's copy kept" test -f "$work/setup/download/programlist.ini"
check "nothing installed" test ! -e "$install/Notes"
rm -rf "$work/setup/download"

echo "== the server down: each connection tried three times, then the file skipped"
fresh_install
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=viewer '/log=C:\first.log'
"$top/tools/demo-server" stop "$work/demo" >/dev/null
rm -rf "$install/download/files"
run 'C:\Program Files\Brightwater Software\DARovad.exe' /quiet /programs=notes '/log=C:\down.log'
check "files not delivered: exit 1" test "$code" = 1
check "the offer of offline mode declined" log_has down.log 'switch to offline installation mode?": No'
check "two retries for each of catalogue and archive" test "$(grep -c '": Retry' "$drive_c/down.log")" = 4
check "then Ignore for each" test "$(grep -c '": Ignore' "$drive_c/down.log")" = 2
check "the notes not installed" test ! -e "$install/Notes/notes.exe"
"$top/tools/demo-server" start "$work/demo" "$build/demo-www" >/dev/null

echo "== passive: the window shows progress and asks nothing"
fresh_install
run_watched ' Setup$' 'Z:'"$work"'\setup\DARovad.exe' /passive /programs=editor '/log=C:\passive.log'
check "the window showed" test "$seen" = 1
check "exit code 0" test "$code" = 0
check "the editor installed" test -f "$install/Editor/editor.exe"
check "no box was shown" sh -c "! grep -q '  Box ' '$drive_c/passive.log'"

echo "== two quiet runs started at once into the same folder: one after the other, both complete"
fresh_install
timeout 300 wine 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all '/log=C:\both-1.log' >>"$work/wine.log" 2>&1 &
first=$!
timeout 300 wine 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=all '/log=C:\both-2.log' >>"$work/wine.log" 2>&1 &
second=$!
code1=0; wait "$first" || code1=$?
code2=0; wait "$second" || code2=$?
check "the first exit code 0" test "$code1" = 0
check "the second exit code 0" test "$code2" = 0
check "the editor installed" test -f "$install/Editor/editor.exe"
check "the viewer installed" test -f "$install/Viewer/bin/viewer.exe"
check "the notes installed" test -f "$install/Notes/notes.exe"

# Visible wizard windows of the demo branding.
wizard_windows() { xdotool search --onlyvisible --name ' Setup$' 2>/dev/null | wc -l; }
one_wizard_window() { test "$(wizard_windows)" = 1; }
# Waits (bounded) for a test to hold: a window, a log line.
soon() {
  for _ in $(seq 1 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
echo "== an attended wizard holds the one setup a time"
fresh_install
timeout 300 wine 'Z:'"$work"'\setup\DARovad.exe' >>"$work/wine.log" 2>&1 &
wizard=$!
check "  (the wizard showed)" soon one_wizard_window
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=notes /wait=1 '/log=C:\busy.log'
check "a quiet run with /wait=1 gives up: 1618 (82 through Wine's exit code)" test "$code" = 82
check "  why, logged" log_has busy.log 'Another setup of Brightwater Software is running'
check "  its exit code logged" log_has busy.log 'Exit code 1618'
check "  nothing installed" test ! -e "$install/Notes"
run 'Z:'"$work"'\setup\DARovad.exe'
check "a second wizard ends at once, with 1618" test "$code" = 82
check "  one wizard window remains" one_wizard_window
timeout 300 wine 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=notes /wait=120 '/log=C:\waits.log' \
  >>"$work/wine.log" 2>&1 &
waiting=$!
check "  (a quiet run waits)" soon log_has waits.log 'Another setup of Brightwater Software is running'
xdotool search --onlyvisible --name ' Setup$' windowkill 2>/dev/null || true
wait "$wizard" || true
code=0; wait "$waiting" || code=$?
check "the wizard killed, the waiting run goes on: exit code 0" test "$code" = 0
check "  the notes installed" test -f "$install/Notes/notes.exe"

echo "== without /log=: the run's log in the prefix's %TEMP%, the newest ten kept"
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
kept_logs() { find "$temp" -maxdepth 1 -name 'Brightwater Software Setup ????-??-?? ??-??-??*.log' | sort; }
kept_logs | while read -r old; do rm -f "$old"; done
for day in 01 02 03 04 05 06 07 08 09 10 11 12; do : >"$temp/Brightwater Software Setup 2020-01-$day 10-00-00.log"; done
: >"$temp/Brightwater Software Setup notes.log"
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /programs=nosuch
check "exit code 3" test "$code" = 3
newest=$(kept_logs | grep -v ' 2020-01-' || true)
check "  a log named for the branding and the start" \
  grep -qE '/Brightwater Software Setup 20[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\.log$' <<<"$newest"
check "  the reason in it" grep -qF 'The catalogue names no program "nosuch".' "$newest"
check "  ten kept, the oldest three gone" test "$(kept_logs | wc -l)" = 10 -a ! -e "$temp/Brightwater Software Setup 2020-01-03 10-00-00.log"
check "  the newest old ones stay" test -e "$temp/Brightwater Software Setup 2020-01-04 10-00-00.log"
check "  another name left alone" test -e "$temp/Brightwater Software Setup notes.log"

echo "== the usage"
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /? '/log=C:\usage.log'
check "exit code 0" test "$code" = 0
check "the usage logged" log_has usage.log '/quiet              install without any window'
check "  /update in it" log_has usage.log '/update             install the catalogue'"'"'s release'

e2e_verdict
