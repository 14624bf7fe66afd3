# wine_e2e_common.sh: what the end-to-end scripts of the real exe under Wine share: a network of their own, a display, the demo publisher, the checks.
#
# Sourced after setting top, build and e2e_name (the script's words for "skipped"). The demo
# branding's base URL is 127.0.0.1:8321, which other tests rely on being unserved, so a script
# moves into a network namespace of its own (root only) before anything else; and into a mount
# namespace of its own, so that a disk a script mounts goes with it even when it is killed.
if [ -z "${DAROVAD_IN_OWN_NETWORK:-}" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "$e2e_name: needs root for its own network namespace; skipped"
    exit 77
  fi
  exec unshare --net --mount env DAROVAD_IN_OWN_NETWORK=1 "$0" "$@"
fi
ip link set lo up

# e2e_start WORK: a fresh work folder and Wine prefix, Xvfb and the demo publisher, all stopped on
# exit (with e2e_cleanup_more first, when the script defines it), and the setup in WORK/setup.
e2e_start() {
  work=$1
  rm -rf "$work"
  mkdir -p "$work/setup"
  export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  drive_c=$WINEPREFIX/drive_c
  install=$drive_c/Program\ Files/Brightwater\ Software
  xvfb_pid=
  trap e2e_cleanup EXIT
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n1 "$work/display")
  "$top/tools/demo-server" start "$work/demo" "$build/demo-www" >/dev/null
  # One server for the whole script, started before the prefix is made. A
  # server of Wine's own ends the prefix's desktop a few seconds after the
  # last program has ended, and a program that starts just then waits 10 s
  # for a new desktop or makes no window at all; e2e_cleanup stops this one.
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot -i >/dev/null 2>&1 || true
  cp "$build/DARovad.exe" "$work/setup/DARovad.exe"
}

e2e_cleanup() {
  local status=$?
  declare -F e2e_cleanup_more >/dev/null && e2e_cleanup_more
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  "$top/tools/demo-server" stop "$work/demo" >/dev/null 2>&1 || true
  exit $status
}

failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok    $1"; else echo "FAIL  $1"; failures=$((failures + 1)); fi
}
# Runs the exe (a Windows path) with arguments; sets $code.
run() {
  code=0
  timeout 180 wine "$@" >>"$work/wine.log" 2>&1 || code=$?
}
# run_watched TITLE EXE ARGS...: runs the exe until it ends, watching for a visible window titled
# TITLE (an xdotool pattern); sets $seen (1 when it showed) and $code. With answer_boxes=1, each
# box titled DARovad that shows is answered with Enter, its default button.
run_watched() {
  local title=$1 pid box
  shift
  timeout 180 wine "$@" >>"$work/wine.log" 2>&1 &
  pid=$!
  seen=0
  for _ in $(seq 1 1800); do
    kill -0 "$pid" 2>/dev/null || break
    box=$(xdotool search --onlyvisible --name '^DARovad$' 2>/dev/null | head -n1 || true)
    if [ "${answer_boxes:-}" = 1 ] && [ -n "$box" ]; then
      xdotool key Return
      # One press a box: a second would reach the window under it (the removal's Cancel).
      for _ in $(seq 1 50); do xdotool search --onlyvisible --name '^DARovad$' 2>/dev/null | grep -qx "$box" || break; sleep 0.1; done
    fi
    [ "$seen" = 1 ] || { xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && seen=1; }
    sleep 0.1
  done
  code=0
  wait "$pid" || code=$?
}
# log_has FILE TEXT: FILE (relative to C:\) holds TEXT.
log_has() { grep -qF -- "$2" "$drive_c/$1"; }

# The end of a script: its verdict.
e2e_verdict() {
  [ "$failures" = 0 ] || { echo "$failures checks failed (Wine's output: $work/wine.log)"; exit 1; }
  echo "all checks passed"
}

# make_signing_ca DIR: a throwaway code-signing CA for the run (DIR/ca.pem) and a certificate it
# issued for signing code (DIR/signer.pem, DIR/signer.key); nothing of it outlives the run's folder.
make_signing_ca() {
  local ca=$1
  mkdir -p "$ca"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=DARovad test code-signing CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$ca/ca.key" -out "$ca/ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=Brightwater Software" -keyout "$ca/signer.key" -out "$ca/signer.csr" 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$ca/signer.ext"
  openssl x509 -req -in "$ca/signer.csr" -CA "$ca/ca.pem" -CAkey "$ca/ca.key" -CAcreateserial -days 2 \
    -extfile "$ca/signer.ext" -out "$ca/signer.pem" 2>/dev/null
}
