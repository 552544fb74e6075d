#!/usr/bin/env bash
# The Win32 GUI's whole run under Wine: install.exe installs the demo set
# unattended, through its windows with the mouse, and by the keyboard
# alone on a 144-DPI screen, driven by gui_driver.exe in a 1024x768 virtual
# desktop on Xvfb; every run must leave the same files with the same bytes
# (shortcuts: the same names). Then Esc in the licence text must cancel a
# run.
#   run_gui_test.sh INSTALL_EXE GUI_DRIVER_EXE SET_DIR WORK_DIR SHOTS_DIR
set -euo pipefail
setup_exe=$1 driver_exe=$2 set_dir=$3 work=$4 shots=$5
. "$(dirname "$0")/../../cmake/wine-env.sh"

trap 'echo "run_gui_test.sh: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR
winpath() { local p; p=$(realpath "$1"); printf 'Z:%s' "${p//\//\\}"; }

if [ -z "${WUX_GUI_TEST_INNER:-}" ]; then
  if [ ! -f "$set_dir/wuxsetup.001" ]; then
    echo "skipped: no demo set in $set_dir (build the Linux tree first, or set WUX_DEMO_SET_DIR)"
    exit 77
  fi
  rm -rf "$work"
  mkdir -p "$work" "$shots"
  WUX_GUI_TEST_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

# Wine's server is started on its own, away from CTest's output pipes, and
# stopped at the end.
start_server() { wineserver -p </dev/null >/dev/null 2>&1; }
stop_server() { wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; }
prefixes=("$work/prefix-gui" "$work/prefix-keys" "$work/prefix-unattended")
stop_all() { for p in "${prefixes[@]}"; do WINEPREFIX=$p stop_server; done; }
trap stop_all EXIT

# One prefix (each with a home folder of its own) with a virtual desktop and
# the set on C:, copied for the other runs.
echo "== a Wine prefix with a virtual desktop on $DISPLAY"
wine_copy_prefix "$(dirname "$setup_exe")/wineprefix" "$work/prefix-gui"
start_server
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
"$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
stop_server
mkdir -p "$WINEPREFIX/drive_c/wuxset"
cp "$set_dir"/* "$WINEPREFIX/drive_c/wuxset/"
cp -a "$work/prefix-gui" "$work/prefix-unattended"
cp -a "$work/prefix-gui" "$work/prefix-keys"
# The keyboard run's screen has 144 DPI: the windows must scale.
wine_use "$work/prefix-keys"
start_server
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f </dev/null >/dev/null 2>&1
stop_server

run_in() {  # run_in PREFIX COMMAND...: the files the command wrote go to PREFIX.list
  local prefix=$1; shift
  wine_use "$prefix"
  start_server
  sleep 1
  touch "$prefix.marker"
  local rc=0
  "$WINE" "$@" </dev/null || rc=$?
  stop_server
  # Wine itself may write its compiled INF files (windows/inf/*.pnf) at any start.
  (cd "$prefix/drive_c" && find . -type f -cnewer "$prefix.marker" ! -path './windows/inf/*.pnf' | sort) > "$prefix.list"
  return $rc
}

status=0
echo "== unattended install"
run_in "$work/prefix-unattended" "$setup_exe" --unattended --set 'C:\wuxset' --accept-license --type full \
  --finish return --desktop yes --startmenu yes || { echo "FAILED: the unattended install ended with $?"; status=1; }
for way in mouse keyboard@144; do
  prefix=$work/prefix-gui
  [ $way = keyboard@144 ] && prefix=$work/prefix-keys
  echo "== install through the windows: $way"
  run_in "$prefix" "$driver_exe" "$(winpath "$shots")" $way "$(winpath "$setup_exe")" --set 'C:\wuxset' ||
    { echo "FAILED: the install by $way did not go as expected"; status=1; }
done

if ! grep -q '^./Program Files/WUX Demo/readme.txt$' "$work/prefix-unattended.list"; then
  echo "FAILED: the unattended install left no C:\\Program Files\\WUX Demo\\readme.txt"
  status=1
fi
for prefix in "$work/prefix-gui" "$work/prefix-keys"; do
  echo "== comparing what ${prefix##*/} installed with the unattended install"
  if ! diff -u "$work/prefix-unattended.list" "$prefix.list"; then
    echo "FAILED: the two runs wrote different files"
    status=1
  fi
  while read -r file; do
    case $file in *.lnk) continue ;; esac
    if [ -f "$prefix/drive_c/$file" ] && ! cmp -s "$work/prefix-unattended/drive_c/$file" "$prefix/drive_c/$file"; then
      echo "FAILED: $file differs"
      status=1
    fi
  done < "$work/prefix-unattended.list"
done
echo "$(wc -l < "$work/prefix-unattended.list") files compared; screenshots in $shots"

echo "== Esc in the licence text cancels"
run_in "$work/prefix-unattended" "$driver_exe" "$(winpath "$shots")" esc "$(winpath "$setup_exe")" --set 'C:\wuxset' ||
  { echo "FAILED: Esc did not cancel setup"; status=1; }
# The prefixes take some 700 MB each: they stay only for a look at a failure.
if [ $status = 0 ]; then
  trap - EXIT
  stop_all
  rm -rf "${prefixes[@]}"
fi
exit $status
