#!/usr/bin/env bash
# uninstall_under_wine.sh: the demo programs installed by the real DARovad.exe under Wine, then removed by their uninstall entries' commands.
#
# Usage: uninstall_under_wine.sh BUILD   (the Windows build tree, with DARovad.exe, hold_file.exe and demo-www)
# It runs in a network namespace of its own (wine_e2e_common.sh), where the demo publisher is served.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: uninstall_under_wine.sh BUILD}" && pwd)
e2e_name="uninstall test"
# shellcheck source=tests/e2e/wine_e2e_common.sh
. "$top/tests/e2e/wine_e2e_common.sh"

# A holder still waiting lets go first.
e2e_cleanup_more() { touch "$drive_c/hold.stop" 2>/dev/null || true; }
e2e_start "$build/uninstall-test"
group=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Brightwater\ Software
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
shared_key='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
common=$drive_c/windows/system32/brightwater_common.dll

# The value's data as reg query prints it ("" when there is none, or no key).
reg_value() { { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
reg_has_key() { wine reg query "$1" >/dev/null 2>&1; }
shared_count() {
  { wine reg query "$shared_key" 2>/dev/null || true; } | tr -d '\r' | sed -n '/brightwater_common.dll/I s/.*REG_DWORD *//p'
}
# Runs an uninstall entry's command (its value NAME), with more arguments after it.
run_entry() {  # run_entry SECTION NAME ARGS...
  local command exe
  command=$(reg_value "$uninstall_key\\Brightwater_$1" "$2")
  exe=$(sed 's/^"\([^"]*\)".*/\1/' <<<"$command")
  # shellcheck disable=SC2046  # the options after the quoted program have no blanks
  run "$exe" $(sed 's/^"[^"]*" *//' <<<"$command") "${@:3}"
}
# Waits (bounded) for the path to go: the setup's copy goes after its process has ended.
gone_soon() {
  for _ in $(seq 1 200); do [ ! -e "$1" ] && return 0; sleep 0.1; done
  return 1
}
fresh() {
  rm -rf "$install" "$group" "$work/setup/download"
  rm -f "$common"
  for key in 'HKLM\Software\Brightwater' 'HKCU\Software\Brightwater' "$uninstall_key\\Brightwater_Editor" \
             "$uninstall_key\\Brightwater_Viewer" "$uninstall_key\\Brightwater_Notes"; do
    wine reg delete "$key" /f >/dev/null 2>&1 || true
  done
  wine reg delete "$shared_key" /v 'C:\windows\system32\brightwater_common.dll' /f >/dev/null 2>&1 || true
}
# Holds notes.exe open in a program of its own ($holder) until hold.stop is made.
hold_notes() {
  rm -f "$drive_c/hold.ready" "$drive_c/hold.stop"
  wine "$build/hold_file.exe" 'C:\Program Files\Brightwater Software\Notes\notes.exe' 'C:\hold.ready' 'C:\hold.stop' \
    >>"$work/wine.log" 2>&1 &
  holder=$!
  for _ in $(seq 1 300); do [ -e "$drive_c/hold.ready" ] && break; sleep 0.1; done
  check "  (the file is held)" test -e "$drive_c/hold.ready"
}
installs=0
install() {  # install PROGRAMS [MORE ARGS]: each install's log is C:\install-N.log
  installs=$((installs + 1))
  run 'Z:'"$work"'\setup\DARovad.exe' /quiet "/programs=$1" "${@:2}" "/log=C:\\install-$installs.log"
  [ "$code" = 0 ] || echo "      (the install of $1 gave $code; its log: C:\\install-$installs.log)"
}

echo "== a program that is not installed: exit 3"
fresh
run 'Z:'"$work"'\setup\DARovad.exe' /quiet /uninstall=Editor '/log=C:\none.log'
check "exit code 3" test "$code" = 3
check "the reason logged" log_has none.log 'The program "Editor" is not installed.'

echo "== two programs sharing the runtime group Common, installed quietly"
fresh
install editor,viewer
check "the editor installed" test -f "$install/Editor/editor.exe"
check "the shared file installed" test -f "$common"
check "its count is 2" test "$(shared_count)" = 0x2
entry="$uninstall_key\\Brightwater_Editor"
check "DisplayName" test "$(reg_value "$entry" DisplayName)" = "Brightwater Text Editor"
check "DisplayVersion" test "$(reg_value "$entry" DisplayVersion)" = "2.1"
check "Publisher" test -n "$(reg_value "$entry" Publisher)"
check "InstallLocation" test "$(reg_value "$entry" InstallLocation)" = 'C:\Program Files\Brightwater Software\Editor\'
check "NoModify and NoRepair" test "$(reg_value "$entry" NoModify)$(reg_value "$entry" NoRepair)" = 0x10x1
check "InstallDate is yyyymmdd" grep -qE '^20[0-9]{6}$' <<<"$(reg_value "$entry" InstallDate)"
check "EstimatedSize" grep -qE '^0x[0-9a-f]+$' <<<"$(reg_value "$entry" EstimatedSize)"
check "UninstallString" test "$(reg_value "$entry" UninstallString)" = \
  '"C:\Program Files\Brightwater Software\DARovad.exe" /uninstall=Editor'
check "QuietUninstallString" test "$(reg_value "$entry" QuietUninstallString)" = \
  '"C:\Program Files\Brightwater Software\DARovad.exe" /uninstall=Editor /quiet'
check "the viewer's DisplayIcon" test "$(reg_value "$uninstall_key\\Brightwater_Viewer" DisplayIcon)" = \
  'C:\Program Files\Brightwater Software\Viewer\bin\viewer.exe'

echo "== the editor removed by its QuietUninstallString"
check "  (its key was there)" reg_has_key 'HKCU\Software\Brightwater\Editor\Documents'
check "  (its shortcut was there)" test -f "$group/Brightwater Text Editor.lnk"
run_entry Editor QuietUninstallString '/log=C:\editor.log'
check "exit code 0" test "$code" = 0
check "its files gone" test ! -e "$install/Editor"
check "its shortcut gone" test ! -e "$group/Brightwater Text Editor.lnk"
check "its NewRegKey gone" sh -c "! wine reg query 'HKCU\\Software\\Brightwater\\Editor\\Documents' >/dev/null 2>&1"
check "the value it set gone" test -z "$(reg_value 'HKLM\Software\Brightwater\Spelling' Library)"
check "its uninstall entry gone" sh -c "! wine reg query '$uninstall_key\\Brightwater_Editor' >/dev/null 2>&1"
check "the shared file stays" test -f "$common"
check "with count 1" test "$(shared_count)" = 0x1
check "the viewer stays" test -f "$install/Viewer/bin/viewer.exe"
check "the setup's copy stays" test -f "$install/DARovad.exe"
check "the start logged" log_has editor.log 'Uninstall Editor'
check "the folder logged" log_has editor.log 'Install folder: C:\Program Files\Brightwater Software\'
check "the end logged" log_has editor.log 'Exit code 0'

echo "== the viewer removed, passive, the last program: everything goes"
run_watched '^Remove Brightwater Picture Viewer$' \
  'C:\Program Files\Brightwater Software\DARovad.exe' /uninstall=Viewer /passive '/log=C:\viewer.log'
check "the small window showed" test "$seen" = 1
check "exit code 0" test "$code" = 0
check "no box was shown" sh -c "! grep -q '  Box ' '$drive_c/viewer.log'"
check "the shared file gone (setup put it there)" test ! -e "$common"
check "its count gone" test -z "$(shared_count)"
check "the install folder gone once the setup has exited" gone_soon "$install"
check "the Start-menu group gone" test ! -e "$group"
check "InstallPath gone" test -z "$(reg_value 'HKLM\Software\Brightwater' InstallPath)"

echo "== a shared file that stood there before setup stays with the last program"
fresh
# Another file of that name already in the system folder (here the demo's spelling library): the
# install leaves it as it finds it, since the catalogue gives the runtime no date, size and version.
cp "$build/demo-programs/brightwater_spelling.dll" "$common"
install viewer
check "  (it was counted)" test "$(shared_count)" = 0x1
run_entry Viewer QuietUninstallString '/log=C:\before.log'
check "exit code 0" test "$code" = 0
check "the shared file stays as it was" cmp -s "$build/demo-programs/brightwater_spelling.dll" "$common"
check "its count gone" test -z "$(shared_count)"
check "the install folder gone" gone_soon "$install"

echo "== an older shared file that setup replaced stays with the last program"
fresh
# The catalogue served with the runtime's date, size and version, so that an older file is replaced:
# the demo's spelling library (1.2, against the runtime's 3.0), dated before the archive's entry.
mkdir -p "$work/www-full"
cp -r "$build/demo-www/." "$work/www-full/"
size=$(stat -c %s "$build/demo-programs/brightwater_common.dll")
sed -i "s/^File0=\/runtime\/common.zip|\$(winsyspath)\$/&|no||yes|Thu, 01 Jan 2026 12:00:00 GMT|$size|3.0.0.0/" \
  "$work/www-full/programlist.ini"
"$top/tools/demo-server" stop "$work/demo" >/dev/null
"$top/tools/demo-server" start "$work/demo" "$work/www-full" >/dev/null
cp "$build/demo-programs/brightwater_spelling.dll" "$common"
touch -d '2020-01-01 12:00' "$common"
install viewer
check "  (it was replaced)" cmp -s "$build/demo-programs/brightwater_common.dll" "$common"
run_entry Viewer QuietUninstallString '/log=C:\replaced.log'
check "exit code 0" test "$code" = 0
check "the shared file stays" test -f "$common"
check "its count gone" test -z "$(shared_count)"
"$top/tools/demo-server" stop "$work/demo" >/dev/null
"$top/tools/demo-server" start "$work/demo" "$build/demo-www" >/dev/null

echo "== a file the user changed is kept and reported"
fresh
install notes
printf 'my own notes' >>"$install/Notes/notes.exe"
run_entry Notes QuietUninstallString '/log=C:\changed.log'
check "exit code 1" test "$code" = 1
check "the changed file kept" test -f "$install/Notes/notes.exe"
check "the kept file logged" log_has changed.log 'Kept C:\Program Files\Brightwater Software\Notes\notes.exe'
check "its entry gone all the same" test -z "$(reg_value "$uninstall_key\\Brightwater_Notes" DisplayName)"

echo "== a file held open: quiet, it and its folders are scheduled for the next restart"
fresh
install notes
hold_notes
run_entry Notes QuietUninstallString '/log=C:\held.log'
touch "$drive_c/hold.stop"
wait "$holder" || true
check "removed once Windows restarts: 3010 (194 through Wine's exit code)" test "$code" = 194
check "  its exit code logged" log_has held.log 'Exit code 3010'
check "retried, then scheduled and logged" log_has held.log 'Brightwater Software\Notes\notes.exe is removed when Windows next starts'
check "the restart's list names it" sh -c "wine reg query 'HKLM\\System\\CurrentControlSet\\Control\\Session Manager' /v PendingFileRenameOperations 2>/dev/null | grep -qi 'notes.exe'"
check "its folder goes at the restart after it" log_has held.log 'Folder C:\Program Files\Brightwater Software\Notes\ is removed when Windows next starts'
check "and the install folder after that" log_has held.log 'Folder C:\Program Files\Brightwater Software\ is removed when Windows next starts'
check "nothing counted as kept" log_has held.log 'was removed; 0 item(s) kept, 1 file(s) left for the next restart.'

echo "== the removal window: its caption and icon, while it waits at a file in use"
fresh
install notes
hold_notes
# There is no window manager here: Wine draws the frame and caption itself, as a shot must show them.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
timeout 180 wine 'C:\Program Files\Brightwater Software\DARovad.exe' /uninstall=Notes '/log=C:\shown.log' \
  >>"$work/wine.log" 2>&1 &
removal=$!
soon() { for _ in $(seq 1 300); do "$@" && return 0; sleep 0.1; done; return 1; }
box_shown() { { xdotool search --onlyvisible --name '^DARovad$' 2>/dev/null || true; } | head -n1; }
box_up() { [ -n "$(box_shown)" ]; }
window_up() { xdotool search --onlyvisible --name '^Remove Brightwater Notes$' >/dev/null 2>&1; }
check "  (the question is asked)" soon box_up
xdotool key Return
# The next box, the file in use, may follow at once: the log tells the answer.
check "  (and answered)" soon log_has shown.log 'Box "Do you want to remove Brightwater Notes and all of its parts?": Yes'
# Attended, a file in use asks Retry or Cancel and waits for the answer: the
# window stands behind the box for as long as the test needs.
waits_at_box() { window_up && box_up; }
check "  (the removal waits at the file in use)" soon waits_at_box
window=$(xdotool search --onlyvisible --name '^Remove Brightwater Notes$' 2>/dev/null | head -n1 || true)
check "the window is up, with its caption" test -n "$window"
check "  the setup's icon on it, for the caption and the taskbar" \
  sh -c "xprop -id '$window' _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '"
check "  on the taskbar" sh -c "! xprop -id '$window' _NET_WM_STATE | grep -q SKIP_TASKBAR"
shots=$build/screenshots
mkdir -p "$shots"
shot() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1" 2>/dev/null &&
    [ "$(identify -format %k "$1" 2>/dev/null || echo 1)" -gt 1 ]
}
# The box sits over the window's middle; aside, it leaves the window to be seen.
xdotool windowmove "$(box_shown)" 0 560 2>/dev/null || true
check "  a screenshot of it" soon shot "$shots/uninstall-window.png"
touch "$drive_c/hold.stop"
wait "$holder" || true
# Retry, now that the file is free; then the final box.
for _ in $(seq 1 1800); do
  kill -0 "$removal" 2>/dev/null || break
  box=$(box_shown)
  if [ -n "$box" ]; then
    xdotool key Return
    for _ in $(seq 1 50); do box_shown | grep -qx "$box" || break; sleep 0.1; done
  fi
  sleep 0.1
done
code=0; wait "$removal" || code=$?
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
check "  removed once the file was free: exit code 0" test "$code" = 0
check "  after a Retry" log_has shown.log 'is in use and cannot be removed.'

echo "== Esc cancels the removal at its next step"
fresh
install notes
hold_notes
# Passive, a file in use is retried three times a second apart while the window
# handles its events: Esc, pressed once the first try failed, is read long
# before the tries end.
timeout 180 wine 'C:\Program Files\Brightwater Software\DARovad.exe' /uninstall=Notes /passive '/log=C:\cancel.log' \
  >>"$work/wine.log" 2>&1 &
removal=$!
retried() { grep -q 'notes.exe is in use.*": Retry' "$drive_c/cancel.log" 2>/dev/null; }
check "  (the removal waits at the file in use)" soon retried
xdotool key Escape
check "  the question asked and answered for the person who pressed Esc" \
  soon log_has cancel.log 'Box "Are you sure you want to cancel the removal?": Yes'
touch "$drive_c/hold.stop"
code=0; wait "$removal" || code=$?
wait "$holder" || true
check "canceled: exit code 2" test "$code" = 2
check "  stopped at the next step" log_has cancel.log 'Removing Notes was canceled'
check "  the record kept for a later run" test -f "$install/installed/Notes.txt"
check "  the uninstall entry kept" test -n "$(reg_value "$uninstall_key\\Brightwater_Notes" DisplayName)"
# Its exit code depends on whether notes.exe went at a retry or was left for the restart.
run_entry Notes QuietUninstallString '/log=C:\after-cancel.log'
check "a later removal finishes it: the record gone" test ! -e "$install/installed/Notes.txt"
check "  its entry gone" test -z "$(reg_value "$uninstall_key\\Brightwater_Notes" DisplayName)"

echo "== a damaged record: a line pointed at C:\\windows\\win.ini removes nothing outside"
fresh
install notes
record="$install/installed/Notes.txt"
check "  (the record is there)" test -f "$record"
sed -i 's/Program Files\\Brightwater Software\\Notes\\notes\.exe/windows\\win.ini/' "$record"
check "  (the line now names win.ini)" grep -q 'windows\\win.ini' "$record"
run_entry Notes QuietUninstallString '/log=C:\damaged.log'
check "exit code 1" test "$code" = 1
check "win.ini stays" test -f "$drive_c/windows/win.ini"
check "the run says so" sh -c "grep -i 'Kept' '$drive_c/damaged.log' | grep -qi 'win.ini'"

echo "== attended: the question answered Yes, the small window, the final box"
fresh
install notes
answer_boxes=1 run_watched '^Remove Brightwater Notes$' \
  'C:\Program Files\Brightwater Software\DARovad.exe' /uninstall=Notes '/log=C:\attended.log'
check "exit code 0" test "$code" = 0
check "the small window showed" test "$seen" = 1
check "the question named the program" log_has attended.log 'Box "Do you want to remove Brightwater Notes and all of its parts?": Yes'
check "the final box said so" log_has attended.log 'Box "Brightwater Notes was removed.": OK'
check "the notes gone" test ! -e "$install/Notes"
check "the install folder gone once the setup has exited" gone_soon "$install"

e2e_verdict
