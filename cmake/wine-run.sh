#!/bin/sh
# wine-run.sh [--i686] PREFIX PROGRAM [ARGS...]: runs a program of the
# Windows cross build under Wine in a prefix of its own, with a home folder
# of its own (see wine-env.sh). --i686: a 32-bit program, run with the
# private 32-bit Wine under QEMU; where that cannot run, the program is
# skipped with exit code 77 and the reason.
#
# Wine's server and the helper processes it starts (services, devices) live
# on after a program ends and would keep the output pipes of whoever started
# the first program open (CTest then waits for them). So the server is
# started here with no pipe of ours, kept up for a minute after its last
# program, and a throw-away program starts the helpers before the real one
# runs; a lock makes parallel tests make the prefix and do this once.
#
# Now and then Wine fails to start a program at all: it ends at once, with
# a failure and without a byte of output (a test program always prints its
# name first). That one case is run again, once, and said on stderr; a
# program that printed anything keeps its result.
set -e
. "$(dirname "$0")/wine-env.sh"
arch=x86-64
if [ "$1" = --i686 ]; then
  arch=i686
  shift
  reason=$(wine32_missing)
  if [ -n "$reason" ]; then
    echo "skipped: $reason" >&2
    exit 77
  fi
fi
prefix=$1
shift
wine_use "$prefix" "$arch"

start_server() {
  (
    flock 9
    wine_make_prefix || { echo "wine-run.sh: could not make the Wine prefix $prefix" >&2; exit 1; }
    if "${WINESERVER:-wineserver}" -p60 </dev/null >/dev/null 2>&1 9>&-; then
      "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
  ) 9>"$prefix.lock"
}

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  start_server
  rc=0
  "$WINE" "$@" >"$out" 2>"$err" || rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    cat "$out"
    cat "$err" >&2
    exit "$rc"
  fi
  echo "wine-run.sh: $1 ended with $rc before printing anything; running it once more" >&2
done
