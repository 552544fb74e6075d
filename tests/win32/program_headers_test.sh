#!/bin/sh
# program_headers_test.sh OBJDUMP IMPORTS_LIST INSTALL_EXE WUX_EXE
#
# What Windows reads from the programs' files before it runs them:
# - install.exe is a GUI program (a double-click opens no console window),
#   wux.exe a console program;
# - both name Windows 7 (6.1) as the oldest system they run on, and every
#   function they import is one of those checked against Windows 7
#   (IMPORTS_LIST);
# - install.exe's manifest asks for administrator rights, wux.exe's runs it
#   with the rights of whoever starts it (asInvoker);
# - install.exe stays under 1 MB, so that it fits on a set's first 1.44 MB
#   disk with install.cfg and the start of the first segment.
set -eu
objdump=$1 allowed=$2 setup=$3 wux=$4
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

header_value() { "$objdump" -p "$1" | awk -v key="$2" '$1 == key { print $2; exit }'; }
imports() {
  "$objdump" -p "$1" | awk '
    /^\tDLL Name: / { dll = toupper($3) }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll "!" $3 }'
}

for program in "$setup" "$wux"; do
  name=$(basename "$program")
  case $name in
    install.exe) subsystem=00000002 level=requireAdministrator ;;
    *) subsystem=00000003 level=asInvoker ;;
  esac
  [ "$(header_value "$program" Subsystem)" = $subsystem ] ||
    fail "$name: subsystem $(header_value "$program" Subsystem), not $subsystem"
  for key in MajorOSystemVersion MajorSubsystemVersion; do
    [ "$(header_value "$program" $key)" = 6 ] || fail "$name: $key $(header_value "$program" $key), not 6"
  done
  for key in MinorOSystemVersion MinorSubsystemVersion; do
    [ "$(header_value "$program" $key)" = 1 ] || fail "$name: $key $(header_value "$program" $key), not 1"
  done
  if [ "$name" = install.exe ]; then
    size=$(wc -c <"$program")
    [ "$size" -lt 1000000 ] ||
      fail "install.exe: $size bytes, not under 1 MB (C++ streams, std::filesystem or CLI11 in what it links" \
        "bring megabytes of library code with them)"
  fi
  grep -aq "<requestedExecutionLevel level=\"$level\"" "$program" || fail "$name: its manifest does not ask for $level"
  count=0
  for function in $(imports "$program"); do
    count=$((count + 1))
    grep -qxF "$function" "$allowed" ||
      fail "$name imports $function, which is not in $(basename "$allowed"): check that Windows 7 has it (the" \
        "function's documentation names the oldest Windows), or load it at run time where it is missing"
  done
  [ $count -gt 50 ] || fail "$name: only $count imports read; the import table was not understood"
  echo "$name: subsystem $subsystem, Windows 6.1, $level, $count imports checked"
done
exit $status
