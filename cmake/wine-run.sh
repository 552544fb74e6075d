#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGS...]: runs a program of the Windows cross
# build under Wine in a prefix of its own.
#
# Wine's server and the helper processes it starts (services, devices) live
# on after a program ends and would keep the output pipes of whoever started
# the first program open (CTest then waits for them). So the server is
# started here with no pipe of ours, kept up for a minute after its last
# program, and a throw-away program starts the helpers before the real one
# runs; a lock makes parallel tests do this once.
#
# Now and then Wine fails to start a program at all: it ends at once, with
# a failure and without a byte of output (a test program always prints its
# name first). That one case is run again, once, and said on stderr; a
# program that printed anything keeps its result.
set -e
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$prefix"

start_server() {
  flock -o "$prefix.lock" sh -c '
    if wineserver -p60 </dev/null >/dev/null 2>&1; then
      wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    fi' </dev/null
}

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  start_server
  rc=0
  wine "$@" >"$out" 2>"$err" || rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    cat "$out"
    cat "$err" >&2
    exit "$rc"
  fi
  echo "wine-run.sh: $1 ended with $rc before printing anything; running it once more" >&2
done
