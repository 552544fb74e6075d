#!/usr/bin/env bash
# The programs as a person starts them on Windows, under Wine on Xvfb
# (Wine's consoles are windows): typed in a Command Prompt, double-clicked,
# and with their output redirected. console_driver.exe starts each and
# reports what its console showed; each case says what must and must not
# appear there.
#   run_console_test.sh INSTALL_EXE WUX_EXE CONSOLE_DRIVER_EXE SET_DIR WORK_DIR
set -euo pipefail
setup_exe=$1 wux_exe=$2 driver_exe=$3 set_dir=$4 work=$5
here=$(dirname "$0")
. "$here/../../cmake/wine-env.sh"

if [ -z "${WUX_CONSOLE_TEST_INNER:-}" ]; then
  if [ ! -f "$set_dir/wuxsetup.001" ]; then
    echo "skipped: no demo set in $set_dir (build the Linux tree first, or set WUX_DEMO_SET_DIR)"
    exit 77
  fi
  rm -rf "$work"
  mkdir -p "$work"
  WUX_CONSOLE_TEST_INNER=1 exec xvfb-run -a "$0" "$@"
fi

winpath() { local p; p=$(realpath "$1"); printf 'Z:%s' "${p//\//\\}"; }

wine_copy_prefix "$(dirname "$setup_exe")/wineprefix" "$work/prefix" || { echo "FAILED: no Wine prefix"; exit 1; }
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p </dev/null >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/wuxset"
cp "$set_dir"/* "$WINEPREFIX/drive_c/wuxset/"

# A set whose names need more than ASCII.
mkdir -p "$work/names/package"
echo one >"$work/names/package/café.txt"
echo two >"$work/names/package/Größe ü.txt"
"$WINE" "$wux_exe" -q pack --no-setup -o 'C:\names' "$(winpath "$work/names/package")" </dev/null

setup=$(winpath "$setup_exe")
wux=$(winpath "$wux_exe")
status=0

# check NAME MODE EXPECT REJECT PROGRAM ARGS...: runs the driver (Wine now
# and then fails to start a program: once more then), then every line of
# EXPECT must appear in what it reported and no line of REJECT.
check() {
  local name=$1 mode=$2 expect=$3 reject=$4
  shift 4
  local report=$work/$name.txt
  local attempt
  for attempt in 1 2; do
    "$WINE" "$driver_exe" "$mode" "$@" </dev/null >"$report" 2>&1 && break
    grep -q '^cannot start the program' "$report" || break
  done
  local line failed=0
  while IFS= read -r line; do
    [ -z "$line" ] || grep -qF -- "$line" "$report" || { echo "FAILED: $name: missing \"$line\""; failed=1; }
  done <<<"$expect"
  while IFS= read -r line; do
    [ -z "$line" ] || ! grep -qF -- "$line" "$report" || { echo "FAILED: $name: shows \"$line\""; failed=1; }
  done <<<"$reject"
  if [ $failed = 1 ]; then
    echo "--- what $name reported:"
    cat "$report"
    status=1
  else
    echo "ok: $name"
  fi
}

check help-in-prompt prompt $'exit 0\nUsage: install.exe\n--unattended\n--accept-license\nstart /wait' \
  $'--prefix\n--drive\n--menu\nwux-setup' "$setup" --help
check prefix-refused prompt $'exit 2\n--prefix' '' "$setup" --prefix 'C:\x'
check drive-refused prompt $'exit 2\n--drive' '' "$setup" --drive 'D=C:\x'
check qt-refused prompt $'exit 2\n--ui' '' "$setup" --ui qt
check unattended-in-prompt prompt $'exit 0\nunattended: exit code 0' '' \
  "$setup" --unattended --set 'C:\wuxset' --accept-license --type full --finish return --desktop no --startmenu no
check names-in-prompt prompt $'exit 0\ncafé.txt\nGröße ü.txt' '' "$wux" list 'C:\names'
check wux-prefix-refused prompt $'exit 2\n--prefix' '' "$wux" --prefix 'C:\x' list 'C:\names'
check double-click double-click 'console: no' 'console: yes' "$setup" --set 'C:\wuxset'
check console-double-click double-click $'console: yes\nPreparing WUX Setup\nn = Next' '' --wait 'n = Next' \
  "$setup" --ui console --set 'C:\wuxset'

# Redirected, the text goes where it was sent and nowhere else.
rc=0
"$WINE" "$setup_exe" --help </dev/null >"$work/help.txt" 2>&1 || rc=$?
if [ $rc != 0 ] || ! grep -q '^Usage: install.exe' "$work/help.txt"; then
  echo "FAILED: install.exe --help into a file: exit $rc"
  cat "$work/help.txt"
  status=1
else
  echo "ok: help-redirected"
fi
exit $status
