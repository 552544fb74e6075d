# Sourced by bench/compare-lhasa and bench/compare-extract: builds a folder
# tree of mixed files and times `wux pack` of it against jlha making an
# -lh5- archive of the same tree.
#
#   make_tree DIR MEGABYTES   text (C and C++ headers), binaries (shared
#                             libraries) and noise, 45 / 45 / 10 percent
#   pack_case WUX DIR WORK    prints wall and CPU time, throughput, size and
#                             peak memory of both, and their ratios; leaves
#                             WORK/set (the set) and WORK/data.lzh
# Needs GNU time (/usr/bin/time) and jlha (jlha-utils). ROUNDS (default 3)
# rounds, each running every program once; the best wall time counts.

make_tree() {
  local data=$1 want=$(($2 * 1024 * 1024))
  mkdir -p "$data/text" "$data/bin" "$data/noise"
  _copy_files /usr/include '*.h' "$data/text" $((want * 45 / 100)) "$data"
  _copy_files /usr/lib '*.so*' "$data/bin" $((want * 45 / 100)) "$data"
  head -c $((want / 10 + 1)) /dev/urandom > "$data/noise/random.bin"
}

_copy_files() {  # folder to search, find name pattern, destination, bytes wanted, tree
  local pick=$5.pick
  find "$1" -type f -name "$2" -size +2k -size -3M -readable -printf '%s\t%p\n' 2>/dev/null | LC_ALL=C sort -k2 |
    awk -F'\t' -v want="$4" -v dest="$3" '
      total < want { n = split($2, part, "/"); name = part[n]; gsub(/[^A-Za-z0-9._]/, "_", name)
        printf "%s\t%s/f%05d_%s\n", $2, dest, NR, substr(name, 1, 40); total += $1 }
      END { if (total < want) exit 1 }' > "$pick" ||
    { echo "bench: not enough files under $1" >&2; exit 1; }
  while IFS=$'\t' read -r from to; do cp "$from" "$to"; done < "$pick"
  rm -f "$pick"
}

# _time VAR OLD command...: removes OLD (the last run's output, so that its
# removal is not timed), then times one run; keeps the best wall time, with
# the CPU time (user + system, all threads) and peak memory of that run, in
# VAR_wall, VAR_cpu, VAR_mem (KiB).
_time() {
  local var=$1 old=$2 out wall user sys rss best
  shift 2
  rm -rf "$old"
  out=$(/usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -1) ||
    { echo "${0##*/}: $var failed: $*" >&2; exit 1; }
  read -r wall user sys rss <<<"$out"
  eval "best=\${${var}_wall:-}"
  if [ -z "$best" ] || awk "BEGIN{exit !($wall < $best)}"; then
    eval "${var}_wall=$wall ${var}_cpu=$(awk "BEGIN{print $user + $sys}") ${var}_mem=$rss"
  fi
}

pack_case() {
  local wux=$1 data=$2 work=$3 bytes files
  bytes=$(du -sb "$data" | cut -f1)
  files=$(find "$data" -type f | wc -l)
  local parts=()
  for p in "$data"/*; do parts+=("$(basename "$p")"); done
  # Each round runs every program once, in turn: a change of the machine's
  # speed falls on all of them.
  wux_wall="" wux1_wall="" jlha_wall=""
  for _ in $(seq "${ROUNDS:-3}"); do
    _time wux "$work/set" "$wux" -q pack --no-setup -o "$work/set" --segment-size 1440000 "$data"
    _time wux1 "$work/set1" "$wux" -q pack --no-setup -j 1 -o "$work/set1" --segment-size 1440000 "$data"
    _time jlha "$work/data.lzh" sh -c 'cd "$0" && lzh=$1 && shift && exec jlha ao5q "$lzh" "$@"' \
      "$data" "$work/data.lzh" "${parts[@]}"
  done
  cmp -s <(cat "$work/set"/wuxsetup.*) <(cat "$work/set1"/wuxsetup.*) ||
    { echo "bench: wux pack gave another set with -j 1" >&2; exit 1; }
  rm -rf "$work/set1"
  local setsize lzhsize
  setsize=$(cat "$work/set"/wuxsetup.* | wc -c)
  lzhsize=$(stat -c %s "$work/data.lzh")
  printf 'pack: %d files, %.1f MB into %d segments (%d bytes)\n' "$files" "$(awk "BEGIN{print $bytes/1048576}")" \
    "$(ls "$work/set"/wuxsetup.* | wc -l)" "$setsize"
  printf '%-22s %8s %8s %8s %12s %9s\n' "" "wall s" "cpu s" "MiB/s" "size" "peak MB"
  local row
  for row in "wux pack (cores):wux:$setsize" "wux pack -j 1:wux1:$setsize" "jlha a -lh5-:jlha:$lzhsize"; do
    IFS=: read -r label var size <<<"$row"
    eval "local w=\$${var}_wall c=\$${var}_cpu m=\$${var}_mem"
    printf '%-22s %8.2f %8.2f %8.1f %12d %9.1f\n' "$label" "$w" "$c" "$(awk "BEGIN{print $bytes/1048576/$w}")" \
      "$size" "$(awk "BEGIN{print $m/1024}")"
  done
  printf 'speed wux/jlha: %.2fx on wall time (-j 1: %.2fx), %.2fx on CPU time; size %+.2f%% against jlha (target: >= 3x, within 1%%)\n' \
    "$(awk "BEGIN{print $jlha_wall/$wux_wall}")" "$(awk "BEGIN{print $jlha_wall/$wux1_wall}")" \
    "$(awk "BEGIN{print $jlha_cpu/$wux_cpu}")" "$(awk "BEGIN{print ($setsize-$lzhsize)*100/$lzhsize}")"
  echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
}
