# shellcheck shell=sh
# What the scripts that run the Windows programs under Wine share; sourced.
#
# wine_use PREFIX [ARCH]
#   Every Wine command after it works in PREFIX, with a home folder of the
#   prefix's own (PREFIX/home and its XDG folders): Wine puts menu entries,
#   icons and caches into the home folder, and none of that may reach the
#   home of whoever runs the tests. $WINE is then the command that starts a
#   Windows program. ARCH x86-64 (the default) is Debian's 64-bit Wine;
#   ARCH i686 is the private 32-bit Wine that `./run test` unpacks into
#   $WUX_WINE32_ROOT (default /opt/wux-wine32), run through QEMU with
#   Debian's native wineserver: the system's own Wine stays 64-bit only.
#   $WUX_WINE32_ROOT/qemu-i386 runs it, registered in binfmt_misc as
#   wux-i386.
# wine32_missing
#   Prints why the 32-bit Wine cannot run here, or nothing when it can.
# wine_make_prefix
#   Makes the prefix when it has not been made yet and waits until Wine is
#   done with it. Its user folders (Desktop, Documents, ...) become plain
#   folders inside it instead of Wine's links to the home folder, so the
#   prefix can be copied and whatever lands on its desktop stays in it.
# wine_copy_prefix TEMPLATE TARGET [ARCH]
#   Makes the prefix TEMPLATE when missing (under its lock, which wine-run.sh
#   takes too) and copies it to TARGET: a fresh prefix without the cost of
#   making one (the 32-bit one takes QEMU a while). Then wine_use TARGET.
# The lock is TEMPLATE.lock on descriptor 9; what the Wine commands start
# (the server lives on) must not inherit it.

WUX_WINE32_ROOT=${WUX_WINE32_ROOT:-/opt/wux-wine32}

wine_use() {
  export WINEPREFIX="$1" HOME="$1/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  mkdir -p "$HOME"
  if [ "${2:-x86-64}" = i686 ]; then
    export WINEARCH=win32 QEMU_LD_PREFIX="$WUX_WINE32_ROOT" WINESERVER=/usr/lib/wine/wineserver64
    # The 32-bit Wine has no X11 libraries: it runs console programs only.
    unset DISPLAY WAYLAND_DISPLAY
    WINE="$WUX_WINE32_ROOT/usr/lib/wine/wine"
  else
    export WINEARCH=win64
    WINE=wine
  fi
}

wine32_missing() {
  if [ "${WUX_TEST_32BIT:-0}" != 1 ]; then
    echo "the 32-bit runs are off (./run test turns them on where it can set them up; or set WUX_TEST_32BIT=1)"
  elif [ ! -x "$WUX_WINE32_ROOT/usr/lib/wine/wine" ] || [ ! -x "$WUX_WINE32_ROOT/qemu-i386" ]; then
    echo "no 32-bit Wine in $WUX_WINE32_ROOT (./run test unpacks it there when run as root)"
  elif ! grep -qs '^enabled' /proc/sys/fs/binfmt_misc/wux-i386 ||
    ! grep -qsx "interpreter $WUX_WINE32_ROOT/qemu-i386" /proc/sys/fs/binfmt_misc/wux-i386; then
    echo "32-bit Linux programs do not start here: $WUX_WINE32_ROOT/qemu-i386 is not registered in binfmt_misc (./run test does that as root)"
  elif ! QEMU_LD_PREFIX="$WUX_WINE32_ROOT" "$WUX_WINE32_ROOT/usr/lib/wine/wine" --version >/dev/null 2>&1; then
    echo "the 32-bit Wine in $WUX_WINE32_ROOT does not start"
  fi
}

wine_make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # Under emulation the first program can give up waiting for wineboot,
    # which goes on: the server's end is the end of the work.
    "$WINE" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    "${WINESERVER:-wineserver}" -w 9>&-
  fi
  # (also in prefixes that an older script made with links to the real home)
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then
      rm "$folder"
      mkdir "$folder"
    fi
  done
  [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
}

wine_copy_prefix() {
  (
    flock 9
    wine_use "$1" "${3:-x86-64}"
    wine_make_prefix
  ) 9>"$1.lock" || { echo "could not make the Wine prefix $1" >&2; return 1; }
  rm -rf "$2"
  cp -a "$1" "$2"
  wine_use "$2" "${3:-x86-64}"
}
