#!/usr/bin/env bash
# layout_test.sh CMAKE BUILD VERSION WITH_SETUP
#
# `cmake --install BUILD --prefix DIR` into a scratch folder outside the
# build: every file of the layout is there, and the installed programs,
# started from another folder, print their version and (WITH_SETUP=1)
# `wux pack` puts DIR/share/wux/install.exe into a set without --setup.
set -uo pipefail
cmake=$1
build=$2
version=$3
with_setup=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$root" >/dev/null || fail "cmake --install failed"
files=(
  bin/wux bin/wux-setup
  share/man/man1/wux.1 share/man/man1/wux-setup.1
  share/bash-completion/completions/wux share/bash-completion/completions/wux-setup
  share/zsh/vendor-completions/_wux share/zsh/vendor-completions/_wux-setup
  share/fish/vendor_completions.d/wux.fish share/fish/vendor_completions.d/wux-setup.fish
  share/doc/wux-setup/README.md share/doc/wux-setup/LICENSE
)
[ "$with_setup" = 1 ] && files+=(share/wux/install.exe)
for f in "${files[@]}"; do
  [ -f "$root/$f" ] || fail "cmake --install left out $f"
done
for p in bin/wux bin/wux-setup; do
  [ -x "$root/$p" ] || fail "$p is not executable"
done

mkdir -p "$work/elsewhere/package" "$work/home"
cd "$work/elsewhere" || exit 1
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME WUX_PREFIX WUX_DRIVES WUX_CODEPAGE
for p in wux wux-setup; do
  out=$("$root/bin/$p" --version) || fail "$p --version failed"
  case $out in
    "$p $version" | "$p $version (commit "*")") echo "ok $p --version: $out" ;;
    *) fail "$p --version printed '$out', not '$p $version'" ;;
  esac
done
if [ "$with_setup" = 1 ]; then
  echo hello >package/readme.txt
  if "$root/bin/wux" --prefix "$work/prefix" -q pack -o set package; then
    cmp -s set/install.exe "$root/share/wux/install.exe" || fail "the set's install.exe is not share/wux/install.exe"
    echo "ok wux pack took share/wux/install.exe"
  else
    fail "wux pack without --setup failed"
  fi
fi
[ "$failures" -eq 0 ] || exit 1
echo "the installed layout is complete and its programs run"
