#!/bin/sh
# home_guard.sh mark|check STAMP
#
# The tests must leave the home folder of whoever runs them alone. Wine
# would put a prefix's desktop shortcuts there (it links the prefix's
# Desktop to the home folder), menu entries, menu files, icons and a
# prefix of its own (~/.wine); the setup programs write menu entries where
# the XDG folders say. `mark` notes the time before the tests; `check` fails
# and names every such file that appeared or changed since.
set -eu
stamp=$2
case $1 in
  mark)
    mkdir -p "$(dirname "$stamp")"
    : >"$stamp"
    echo "marked $HOME"
    ;;
  check)
    [ -f "$stamp" ] || { echo "home_guard.sh: no mark $stamp" >&2; exit 1; }
    found=$(
      find "$HOME" -mindepth 1 -maxdepth 1 -cnewer "$stamp" \
        \( -name '*.lnk' -o -name '*.url' -o -name '*.pif' -o -name '*.desktop' -o -name '.wine' \) -print
      for place in Desktop .wine .local/share/applications .local/share/icons .local/share/desktop-directories \
          .local/share/mime .config/menus; do
        [ -d "$HOME/$place" ] && find "$HOME/$place" -cnewer "$stamp" ! -type d -print
      done
      true
    )
    if [ -n "$found" ]; then
      echo "FAIL: the tests wrote into the home folder $HOME:"
      echo "$found"
      exit 1
    fi
    echo "nothing was written into $HOME"
    ;;
  *)
    echo "usage: home_guard.sh mark|check STAMP" >&2
    exit 2
    ;;
esac
