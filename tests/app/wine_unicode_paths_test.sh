#!/bin/sh
# wine_unicode_paths_test.sh LINUX_BUILD WINDOWS_BUILD WINE_RUN
#
# The Windows programs under Wine with paths that are not ASCII, and with a
# path past 260 characters: each option that takes a path, one row each.
# install.exe installs the demo set from C:\Наборы\set (a folder the set's
# code page 1252 cannot name) into C:\Program Files\Größe Übung with its log
# and answers file under such names; install.exe --uninstall and wux.exe
# uninstall remove it again; wux.exe extract writes into C:\Выход; an install
# into a folder past 260 characters is uninstalled too.
set -eu
linux=$1
windows=$2
wine_run=$3
work=$linux/wine-unicode-paths
rm -rf "$work"
mkdir -p "$work/home"
prefix=$work/wineprefix
c=$prefix/drive_c
# Wine passes arguments and file names in the locale's character set; its
# shortcuts and menu entries stay in this test's own home.
export LC_ALL=C.UTF-8 HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"

fail() {
  echo "FAIL: $1" >&2
  [ -f "$work/out.txt" ] && cat "$work/out.txt" >&2
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  exit 1
}

# row WHAT PROGRAM ARGS...: the program under Wine must succeed.
row() {
  what=$1
  shift
  rc=0
  "$wine_run" "$prefix" "$@" </dev/null >"$work/out.txt" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$what: exit code $rc"
  echo "ok: $what"
}

# The prefix is made by the first program; the set goes in afterwards.
row "wux.exe --help" "$windows/wux.exe" --help
mkdir -p "$c/Наборы/set" "$c/Temp"
cp "$linux/demo/set/"* "$c/Наборы/set/"

dest='C:\Program Files\Größe Übung'
installed="$c/Program Files/Größe Übung"
install() {
  row "install.exe $1" "$windows/install.exe" --unattended --accept-license --type full --finish return \
    --set 'C:\Наборы\set' --dest "$2" --folder 'Ärger Zwei' --log 'C:\Temp\Größe.log' \
    --save-answers 'C:\Temp\Ärger.ini'
}

install "--set, --dest, --folder, --log and --save-answers" "$dest"
[ -f "$installed/demo.bat" ] || fail "nothing installed into $installed"
LC_ALL=C grep -q "$(printf 'Name=\304rger Zwei')" "$installed/uninstall.cfg" || fail "uninstall.cfg is not in code page 1252"
grep -q 'unattended: destination C:\\Program Files\\Größe Übung$' "$c/Temp/Größe.log" \
  || fail "the log names the destination in other bytes than UTF-8"
grep -q '^dest=C:\\Program Files\\Größe Übung' "$c/Temp/Ärger.ini" || fail "the answers file is not UTF-8"
find "$c/users" -type d -name 'Ärger Zwei' | grep -q . || fail "no program folder 'Ärger Zwei' in the Start Menu"

row "install.exe --uninstall --log" "$windows/install.exe" --uninstall "$dest" --unattended \
  --log 'C:\Temp\Größe-uninstall.log'
[ ! -e "$installed" ] || fail "install.exe --uninstall left $installed"
grep -q 'Größe Übung' "$c/Temp/Größe-uninstall.log" || fail "the uninstall log is not UTF-8"

install "again" "$dest"
row "wux.exe uninstall" "$windows/wux.exe" uninstall --yes "$dest"
[ ! -e "$installed" ] || fail "wux.exe uninstall left $installed"

row "wux.exe extract -d" "$windows/wux.exe" -q extract 'C:\Наборы\set' -d 'C:\Выход'
[ -f "$c/Выход/demo.bat" ] || fail "wux.exe extract wrote nothing into C:\\Выход"

# A destination past 260 characters.
long='C:\Ein Ordner mit langem Namen'
i=0
while [ $i -lt 10 ]; do long="$long\\Ordner Nummer $i mit langem Namen"; i=$((i + 1)); done
install "--dest of ${#long} characters" "$long"
hostlong=$c/$(printf '%s' "${long#C:\\}" | tr '\\' /)
[ -f "$hostlong/demo.bat" ] || fail "nothing installed into the long folder"
row "wux.exe uninstall of the long folder" "$windows/wux.exe" uninstall --yes "$long"
[ ! -e "$hostlong" ] || fail "wux.exe uninstall left $(find "$hostlong" | head -5)"

WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
echo "every path option takes names that are not ASCII; folders past 260 characters install and uninstall"
