#!/usr/bin/env bash
# package_test.sh BUILD WINDOWS_X64_BUILD
#
# The release that ./run package made in BUILD/packages, tried as a user
# gets it, in a scratch folder with its own HOME and without touching the
# machine's /usr:
#   - the .deb passes lintian without errors (warnings are shown) and is
#     unpacked with dpkg-deb -x into a scratch root, from whose usr/bin, in
#     another working folder, wux --version runs, wux pack packs the demo
#     package without --setup (taking usr/share/wux/install.exe),
#     wux-setup --unattended installs that set into a fresh prefix with
#     menu entries, whose "Uninstall" entry starts the unpacked wux-setup,
#     and wux uninstall --yes removes it again;
#   - the Windows zip holds both programs of both architectures, the README
#     and the licence, and the programs' version blocks carry the version;
#   - the Windows release set installs under Wine with install.exe
#     --unattended (the x86-64 one of WINDOWS_X64_BUILD, in a Wine prefix
#     of its own) into C:\Program Files\WUX Setup with its shortcuts and
#     uninstall log, and install.exe --uninstall removes it.
set -uo pipefail
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
packages=$build/packages
work=$(mktemp -d)
trap 'WINEPREFIX="$work/wine" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
ok() { echo "ok $*"; }

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
unset WUX_PREFIX WUX_DRIVES WUX_CODEPAGE DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$work/elsewhere"

debs=("$packages"/wux-setup_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "FAIL: no single wux-setup_*_amd64.deb in $packages (./run package makes it)"
  exit 1
}
deb=${debs[0]}
version=${deb##*/wux-setup_}
version=${version%_amd64.deb}

# lintian: errors fail, the rest is shown.
if lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1; then
  ok "lintian $(basename "$deb"): no errors"
else
  fail "lintian reports errors"
fi
grep -v "running with root privileges" "$work/lintian.txt" | sed 's/^/  lintian: /'
dpkg-deb -f "$deb" Recommends | grep -qw wine || fail "the package does not recommend wine"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package's Depends lack the Qt libraries"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
bin=$root/usr/bin
cd "$work/elsewhere" || exit 1

out=$("$bin/wux" --version) && [[ $out == "wux $version"* ]] && ok "unpacked wux --version: $out" ||
  fail "unpacked wux --version printed '$out'"
for page in wux wux-setup; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" >/dev/null 2>&1 ||
    fail "man -l $page.1.gz failed"
done

if "$bin/wux" -q --prefix "$work/pack-prefix" pack -o set "$build/demo/package" "$build/demo/media"; then
  cmp -s set/install.exe "$root/usr/share/wux/install.exe" && ok "wux pack without --setup took usr/share/wux/install.exe" ||
    fail "the demo set's install.exe is not usr/share/wux/install.exe"
else
  fail "unpacked wux pack of the demo package without --setup failed"
fi

prefix=$work/prefix
dest="$prefix/drive_c/Program Files/WUX Demo"
if "$bin/wux-setup" --unattended --accept-license --type full --finish return --menu --set set --prefix "$prefix" \
  --log setup.log >/dev/null 2>&1; then
  [ -f "$dest/uninstall.cfg" ] && ok "unpacked wux-setup --unattended installed the demo" ||
    fail "no uninstall.cfg in $dest"
else
  fail "unpacked wux-setup --unattended failed (log: $(tail -n 5 setup.log 2>/dev/null))"
fi
entry=$(grep -rlF -- "--uninstall" "$XDG_DATA_HOME/applications" 2>/dev/null | head -n1)
if [ -z "$entry" ]; then
  fail "no Uninstall entry in the application menu"
elif grep -q "^Exec=.*$bin/wux-setup" "$entry"; then
  ok "the Uninstall menu entry starts the unpacked wux-setup: $(grep '^Exec=' "$entry")"
else
  fail "the Uninstall menu entry does not name $bin/wux-setup: $(grep '^Exec=' "$entry")"
fi
if "$bin/wux" -q --prefix "$prefix" uninstall --yes 'C:\Program Files\WUX Demo' >/dev/null; then
  [ ! -e "$dest" ] && ok "unpacked wux uninstall --yes removed the demo" || fail "$dest is still there"
  [ ! -e "$entry" ] || fail "the menu entry $entry is still there"
else
  fail "unpacked wux uninstall --yes failed"
fi

# The Windows zip.
zip=$packages/wux-setup-$version-windows.zip
listing=$(cmake -E tar tf "$zip" 2>/dev/null | sort)
missing=0
for f in x86-64/install.exe x86-64/wux.exe i686/install.exe i686/wux.exe README.txt LICENSE.txt; do
  grep -qx "wux-setup-$version-windows/$f" <<<"$listing" || {
    fail "$(basename "$zip") lacks $f"
    missing=1
  }
done
[ "$missing" = 1 ] || ok "$(basename "$zip") holds both architectures"

# The Windows release set under Wine; its programs carry the version in
# their version block (UTF-16 strings).
set_dir=$packages/wux-setup-$version-windows-set
for program in "$set_dir/install.exe" "$windows/wux.exe"; do
  strings -el "$program" | grep -qx "$version" || fail "the version block of $program does not say $version"
done
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
wine_run() { "$here/../../cmake/wine-run.sh" "$work/wine" "$@" </dev/null; }
wine_c=$work/wine/drive_c
installed="$wine_c/Program Files/WUX Setup"
if wine_run "$windows/install.exe" --unattended --accept-license --finish return --set "$(winpath "$set_dir")" \
  --log "$(winpath "$work/windows-setup.log")" >/dev/null 2>&1; then
  for f in wux.exe README.txt LICENSE.txt wux-prompt.bat install.exe install.cfg uninstall.cfg; do
    [ -f "$installed/$f" ] || fail "the Windows release set did not install $f"
  done
  cmp -s "$installed/install.exe" "$set_dir/install.exe" || fail "the installed install.exe is not the set's"
  grep -qiF 'C:\Program Files\WUX Setup\*.*' "$installed/uninstall.cfg" ||
    fail "uninstall.cfg does not cover C:\\Program Files\\WUX Setup"
  links=$(find "$wine_c" -path '*Programs/WUX Setup/*.lnk' | wc -l)
  [ "$links" -eq 3 ] || fail "expected 3 shortcuts in the Start Menu folder WUX Setup, found $links"
  grep -q "exit code 0" "$work/windows-setup.log" || fail "the install log does not end with exit code 0"
  ok "the Windows release set installed under Wine"
  if wine_run "$windows/install.exe" --unattended --uninstall 'C:\Program Files\WUX Setup' >/dev/null 2>&1; then
    [ ! -e "$installed" ] && ok "install.exe --uninstall removed it" || fail "$installed is still there"
  else
    fail "install.exe --uninstall of the Windows release failed"
  fi
else
  fail "install.exe --unattended of the Windows release set failed: $(tail -n 5 "$work/windows-setup.log" 2>/dev/null)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "the release installs and works as a user gets it"
