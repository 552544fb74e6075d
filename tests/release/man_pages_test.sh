#!/usr/bin/env bash
# man_pages_test.sh ROOT
#
# The installed manual pages of ROOT (a `cmake --install` prefix): man
# renders each without a warning, each has the sections a reader looks for
# and the environment it depends on, and each names every command and every
# option that the program's --help lists, for wux that of every command.
set -uo pipefail
root=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The subcommands a --help text lists.
subcommands_of() { printf '%s\n' "$1" | sed -n '/^Subcommands:$/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'; }

# The option names of a --help text: the first word of each option line,
# "-m,--method" giving both names.
options_of() { printf '%s\n' "$1" | awk '/^ +-/ { n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] }'; }

# check_help PROGRAM PAGE_TEXT WORDS...: the options of `PROGRAM WORDS... --help`
# and its commands, recursively, in the page.
check_help() {
  local program=$1 text=$2 help sub option command runs
  shift 2
  command="$program${*:+ $*}"
  help=$("$root/bin/$program" "$@" --help) || {
    fail "$command --help failed"
    return
  }
  [ $# -eq 0 ] || grep -qF -- "$program $*" <<<"$text" || fail "$program.1 has no section for '$program $*'"
  # An option's description starts in column 31 of its own line, two spaces
  # or more after the option, or on the next line: otherwise help2man reads
  # option and description as one.
  runs=$(awk '
    pending != "" { if (substr($0, 1, 30) !~ /^ *$/ || substr($0, 31, 1) == " ") print pending; pending = "" }
    /^ +-/ && length($0) > 30 && substr($0, 29, 2) != "  " { pending = $0 }
    END { if (pending != "") print pending }' <<<"$help")
  [ -z "$runs" ] || fail "'$command --help' runs options into their descriptions: $runs"
  for option in $(options_of "$help"); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "$program.1 does not name $option of '$command --help'"
  done
  for sub in $(subcommands_of "$help"); do check_help "$program" "$text" "$@" "$sub"; done
}

for program in wux wux-setup; do
  page=$root/share/man/man1/$program.1
  [ -f "$page" ] || {
    fail "no $page"
    continue
  }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $program.1: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -E ascii -l "$page" 2>/dev/null | col -b)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$program.1 has no $section section"
  done
  for variable in WUX_PREFIX WUX_DRIVES WUX_CODEPAGE XDG_DATA_HOME XDG_CONFIG_HOME; do
    grep -qF "$variable" <<<"$text" || fail "$program.1 does not mention $variable"
  done
  grep -qE "^ +$program - " <<<"$text" || fail "$program.1 has no NAME line for $program"
  check_help "$program" "$text"
  echo "checked $program.1"
done
[ "$failures" -eq 0 ] || exit 1
echo "the manual pages render cleanly and name every command and option"
