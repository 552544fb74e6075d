#!/bin/sh
# wine_demo_test.sh LINUX_BUILD WINDOWS_BUILD WINE_RUN [--i686]
#
# The demo set installed unattended by the Linux wux-setup and by the
# Windows install.exe under Wine must leave the same files with the same
# bytes, the same uninstall.cfg (the shell folders aside, which differ by
# system) and the same INI file; `wux.exe list --json` must print exactly
# what the Linux wux prints, and `wux.exe test` must pass the set. --i686:
# the 32-bit programs, with the 32-bit Wine under QEMU (skipped with exit
# code 77 where that cannot run).
#
# The Wine prefix is a copy of the Windows build's own (the one its test
# suites run in, made here when missing), with a home folder of its own.
set -eu
linux=$1
windows=$2
wine_run=$3
arch=${4:+i686}
arch=${arch:-x86-64}
. "$(dirname "$wine_run")/wine-env.sh"
run_option=
if [ "$arch" = i686 ]; then
  run_option=--i686
  reason=$(wine32_missing)
  if [ -n "$reason" ]; then
    echo "skipped: $reason"
    exit 77
  fi
fi
set_dir=$linux/demo/set
work=$linux/wine-demo-$arch
rm -rf "$work"
mkdir -p "$work"
prefix=$work/wineprefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The Windows name of a folder of this machine: Wine's drive Z: is /.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

echo "== the Wine prefix ($arch): a copy of $windows/wineprefix"
(wine_copy_prefix "$windows/wineprefix" "$prefix" "$arch") || fail "no Wine prefix"

options="--unattended --accept-license --type full --finish return --desktop yes --startmenu yes --folder-startmenu"

# shellcheck disable=SC2086
"$linux/src/app/wux-setup" --prefix "$work/linux" --set "$set_dir" $options --log "$work/linux.log" \
  || fail "the Linux wux-setup failed (log: $work/linux.log)"
echo "== install.exe --unattended"
# shellcheck disable=SC2086
"$wine_run" $run_option "$prefix" "$windows/install.exe" --set "$(winpath "$set_dir")" $options \
  --log "$(winpath "$work/windows.log")" </dev/null || fail "install.exe under Wine failed (log: $work/windows.log)"

linux_c=$work/linux/drive_c
wine_c=$prefix/drive_c
dest="Program Files/WUX Demo"
[ -d "$wine_c/$dest" ] || fail "install.exe installed nothing into C:\\$dest"

# Every installed file, byte for byte; uninstall.cfg after the shell folders
# are named alike.
diff -r -x uninstall.cfg "$linux_c/$dest" "$wine_c/$dest" || fail "the installed files differ"
shell_folders() {
  sed -e 's/\r$//' \
      -e 's/C:\\WINDOWS\\Start Menu/<Start Menu>/gI; s/C:\\WINDOWS\\Desktop/<Desktop>/gI' \
      -e 's/C:\\users\\[^\\]*\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu/<Start Menu>/g' \
      -e 's/C:\\users\\[^\\]*\\Desktop/<Desktop>/g' "$1"
}
shell_folders "$linux_c/$dest/uninstall.cfg" >"$work/linux-uninstall.cfg"
shell_folders "$wine_c/$dest/uninstall.cfg" >"$work/windows-uninstall.cfg"
diff "$work/linux-uninstall.cfg" "$work/windows-uninstall.cfg" || fail "uninstall.cfg differs"

# What went into the Windows folder: the shared file and the INI values.
for name in wuxwin.txt wuxdemo.ini; do
  linux_file=$(find "$linux_c" -maxdepth 2 -ipath "*/windows/$name" | head -n1)
  wine_file=$(find "$wine_c" -maxdepth 2 -ipath "*/windows/$name" | head -n1)
  [ -n "$linux_file" ] && [ -n "$wine_file" ] || fail "$name is missing from a Windows folder"
  cmp "$linux_file" "$wine_file" || fail "$name differs"
done
# The desktop shortcuts stay in the prefix.
ls "$wine_c"/users/*/Desktop/*.lnk >/dev/null 2>&1 || fail "no shortcut on the prefix's desktop"

# The same listing, byte for byte, and the set tested.
echo "== wux.exe list, wux.exe test"
"$linux/src/app/wux" -q list "$set_dir" --json >"$work/linux-list.json" || fail "wux list failed"
# shellcheck disable=SC2086
"$wine_run" $run_option "$prefix" "$windows/wux.exe" -q list "$(winpath "$set_dir")" --json \
  >"$work/windows-list.json" </dev/null || fail "wux.exe list failed"
cmp "$work/linux-list.json" "$work/windows-list.json" || fail "wux.exe list --json prints other bytes than wux"
# shellcheck disable=SC2086
"$wine_run" $run_option "$prefix" "$windows/wux.exe" test "$(winpath "$set_dir")" </dev/null \
  || fail "wux.exe test failed on the demo set"

(wine_use "$prefix" "$arch" && "${WINESERVER:-wineserver}" -k 2>/dev/null) || true
echo "the demo set installs alike on Linux and under Wine ($arch); wux.exe lists and tests it"
