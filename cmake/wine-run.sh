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
set -e
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$prefix"
flock -o "$prefix.lock" sh -c '
  if wineserver -p60 </dev/null >/dev/null 2>&1; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi' </dev/null >/dev/null 2>&1
exec wine "$@"
