#!/bin/sh
# host_paths_in_sources_test.sh SOURCE_DIR
#
# Host files are opened by their UTF-8 host path through the platform layer,
# which hands Windows their UTF-16 names; a narrow path given to a file
# stream or to fopen would be read in the ANSI code page there. So: no file
# streams and no fopen outside src/platform; inside it, files are opened
# only by the wide name Utf8ToWide makes of a host path, and no
# std::filesystem path is made from or turned into a narrow string. The
# POSIX-only parts (posix/, wine/) are exempt.
set -eu
src=$1/src
found=0

report() {
  if [ -n "$2" ]; then
    printf '%s\n%s\n\n' "$1" "$2" >&2
    found=1
  fi
}

files=$(find "$src" -name '*.cpp' -o -name '*.h' | grep -v -e "^$src/platform/posix/" -e "^$src/platform/wine/" | sort)

# shellcheck disable=SC2086
report "File streams or fopen outside the platform layer (use HostOutputFile, ReadHostFile, WriteHostFile):" \
  "$(grep -nE '\b(std::)?(i|o)?fstream\b|\bfilebuf\b|\b_?w?fopen\b|\bfreopen\b' $files /dev/null | grep -v "^$src/platform/" || true)"

# shellcheck disable=SC2086
report "Files opened on a narrow path in the platform layer (use OpenHostFile):" \
  "$(grep -nE '\b(i|o)?fstream [a-z_]+\(|\.open\(|\b_?w?fopen\(|\bfreopen\(' $files /dev/null | grep "^$src/platform/" | grep -v 'Utf8ToWide(' || true)"

# shellcheck disable=SC2086
report "std::filesystem paths from or to narrow strings:" \
  "$(grep -nE '\.string\(\)|(filesystem|sfs)::path\((\*|[a-z])' $files /dev/null | grep -v 'u8string' || true)"

if [ "$found" -ne 0 ]; then exit 1; fi
echo "host files are opened by their UTF-8 paths everywhere"
