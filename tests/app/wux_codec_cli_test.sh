#!/usr/bin/env bash
# wux codec on the command line: binary-safe round trips through pipes,
# --checksum, --key/--locked, --budget, and the exit codes 1 and 2.
set -uo pipefail
WUX=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passes=0
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  else
    echo "ok $1"
    passes=$((passes + 1))
  fi
}

# Every byte value, runs, and 0x94 escapes.
{ for i in $(seq 0 255); do printf "\\$(printf %o "$i")"; done; printf 'aaaaaaaaaa\x94\x94\x00\x00\r\n'; } > "$WORK/in"
cat "$WORK/in" "$WORK/in" "$WORK/in" > "$WORK/data"
size=$(stat -c %s "$WORK/data")
sum=$(od -An -v -tu1 "$WORK/data" | tr -s ' ' '\n' | awk '{s += $1} END {print s}')

for m in lh5 lh1 rle; do
  "$WUX" codec encode -m "$m" --checksum < "$WORK/data" > "$WORK/packed" 2> "$WORK/err"
  check "$m encode checksum" "checksum: $sum" "$(cat "$WORK/err")"
  "$WUX" codec decode -m "$m" --size "$size" --checksum < "$WORK/packed" > "$WORK/out" 2> "$WORK/err"
  check "$m round trip" "same" "$(cmp -s "$WORK/out" "$WORK/data" && echo same)"
  check "$m decode checksum" "checksum: $sum" "$(cat "$WORK/err")"
  "$WUX" codec encode -m "$m" --key 0x5EED < "$WORK/data" > "$WORK/locked"
  "$WUX" codec decode -m "$m" --size "$size" --key 0x5EED --locked < "$WORK/locked" > "$WORK/out"
  check "$m locked round trip" "same" "$(cmp -s "$WORK/out" "$WORK/data" && echo same)"
done

# The vectors: one byte grows into seven (lh5) and two (lh1) bytes.
check "lh5 one byte" "00010000041000" "$(printf A | "$WUX" codec encode -m lh5 | od -An -tx1 | tr -d ' \n')"
check "lh1 one byte" "e680" "$(printf A | "$WUX" codec encode -m lh1 | od -An -tx1 | tr -d ' \n')"

# Failures: exit 1 with the exception's message; usage errors: exit 2.
"$WUX" codec encode -m lh5 --budget 3 < "$WORK/data" > /dev/null 2> "$WORK/err"
check "budget exit code" 1 $?
check "budget message" "wux: Could not compress data" "$(cat "$WORK/err")"
printf '\x00\x01\x00\x04' | "$WUX" codec decode -m lh5 --size 10 > /dev/null 2> "$WORK/err"
check "bad table exit code" 1 $?
check "bad table message" "wux: Bad decode table in archive!" "$(cat "$WORK/err")"
"$WUX" codec decode -m lh5 < /dev/null > /dev/null 2>&1
check "missing --size" 2 $?
"$WUX" codec encode -m zip < /dev/null > /dev/null 2>&1
check "unknown method" 2 $?

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
