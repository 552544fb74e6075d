#!/usr/bin/env bash
# wux codec on the command line: binary-safe round trips through pipes,
# --checksum, --key/--locked, --budget, exactly --size bytes out, streams
# that end early or late, and the exit codes 1 and 2.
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

# Never more than --size bytes: a last match of 10 spaces cut to 5 is no error.
printf '\x00\x01\x00\x00\x10\x70\x00' | "$WUX" codec decode -m lh5 --size 5 > "$WORK/out" 2> "$WORK/err"
check "match cut exit code" 0 $?
check "match cut output" "[     ]" "[$(cat "$WORK/out")]"
check "match cut quiet" "" "$(cat "$WORK/err")"
for m in lh5 lh1; do
  "$WUX" codec encode -m "$m" < "$WORK/data" > "$WORK/packed"
  packed=$(stat -c %s "$WORK/packed")
  # Cut: the decoder needs input that is not there.
  head -c $((packed - 40)) "$WORK/packed" | "$WUX" codec decode -m "$m" --size "$size" > "$WORK/out" 2> "$WORK/err"
  check "$m cut exit code" 1 $?
  check "$m cut message" "wux: input ended" "$(cut -d' ' -f1-3 "$WORK/err")"
  check "$m cut output size" "$size" "$(stat -c %s "$WORK/out")"
  # Longer: the stream ends before the input does.
  { cat "$WORK/packed"; printf 'xy'; } | "$WUX" codec decode -m "$m" --size "$size" > "$WORK/out" 2> "$WORK/err"
  check "$m trailing exit code" 0 $?
  check "$m trailing warning" "wux codec decode: warning: 2 bytes of input left after the end of the stream" \
    "$(cat "$WORK/err")"
  check "$m trailing output" "same" "$(cmp -s "$WORK/out" "$WORK/data" && echo same)"
done
"$WUX" codec encode -m zip < /dev/null > /dev/null 2>&1
check "unknown method" 2 $?

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
