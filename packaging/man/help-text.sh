#!/bin/sh
# help-text.sh PROGRAM --help
#
# The help text help2man makes a manual page of: PROGRAM's own --help, then
# that of each of its subcommands (and theirs), each under its usage line as
# a heading, so that the page lists every command and option from the one
# place they are described: the program's command line.
set -eu
program=$1
shift
[ "${1:-}" = --help ] || exec "$program" "$@"

# The subcommands a --help text lists.
subcommands() {
  printf '%s\n' "$1" | sed -n '/^Subcommands:$/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'
}

# describe WORDS...: the help of the command WORDS... and of its subcommands.
describe() {
  help=$("$program" "$@" --help)
  printf '\n%s:\n' "$(printf '%s\n' "$help" | sed -n 's/^Usage: //p')"
  printf '%s\n' "$help" | sed -n '1p' | sed 's/^/  /'
  printf '\n'
  # The options without the help flag every command has and without the
  # labels above them (the heading names the command).
  printf '%s\n' "$help" | sed '1,/^Usage: /d; /^Positionals:$/d; /^Options:$/d; /^Subcommands:$/d; /^  -h,--help /d; /^$/d'
  for sub in $(subcommands "$help"); do describe "$@" "$sub"; done
}

top=$("$program" --help)
printf '%s\n' "$top"
for sub in $(subcommands "$top"); do describe "$sub"; done
