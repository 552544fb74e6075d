#!/usr/bin/env bash
# completions_test.sh ROOT [WITH_QT]
#
# The installed completions of ROOT (a `cmake --install` prefix, its bin on
# PATH), loaded the way the shells find them: bash through bash-completion's
# loader from BASH_COMPLETION_USER_DIR, fish from a vendor_completions.d
# folder of XDG_DATA_DIRS and asked with `complete -C`; the zsh files are
# checked by `zsh -n`. Each case is a command line and what both shells must
# offer for its last word, in a folder with files, folders and names in
# other scripts.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/here/sub" "$work/here/Größe ü" "$work/here/Наборы"
touch "$work/here/notes.txt" "$work/here/wuxsetup.001"
cd "$work/here" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What bash offers for LINE: the loader bash-completion installs for every
# command (complete -D) loads the file, then its function is called with
# the arguments bash passes.
bash_offers() {
  env -i HOME="$work/home" PATH="$root/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 BASH_COMPLETION_USER_DIR="$root/share/bash-completion" \
    bash --norc --noprofile -c '
      source /usr/share/bash-completion/bash_completion || exit 3
      line=$1
      read -ra COMP_WORDS <<<"$line"
      [[ $line == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$line
      COMP_POINT=${#line}
      command=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
      loader=$(complete -p -D) && loader=${loader##*-F } && loader=${loader%% *}
      "$loader" "$command" "$cur" "$prev"
      spec=$(complete -p "$command" 2>/dev/null) || { echo "no completion loaded for $command" >&2; exit 4; }
      function=${spec##*-F } && function=${function%% *}
      COMPREPLY=()
      "$function" "$command" "$cur" "$prev"
      printf "%s\n" "${COMPREPLY[@]}"' bash "$1" | sed '/^$/d' | sort
}

# What fish offers for LINE, without descriptions and trailing slashes.
fish_offers() {
  env -i HOME="$work/home" PATH="$root/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_DIRS="$root/share:/usr/share" fish -c 'complete -C $argv[1]' "$1" | cut -f1 | sed 's:/$::' | sort
}

check() {  # check LINE EXPECTED... (every word the shells must offer, and no other)
  local line=$1 expected got
  shift
  expected=$(printf '%s\n' "$@" | sort)
  for shell in bash fish; do
    got=$("${shell}_offers" "$line")
    if [ "$got" = "$expected" ]; then
      echo "ok $shell [$line]"
    else
      fail "$shell [$line]: expected [$(echo $expected)], got [$(echo $got)]"
    fi
  done
}

check "wux pa" pack
check "wux codec " decode encode
check "wux codec encode --method " lh5 lh1 rle
check "wux pack --method " lh5 lh1 rle none
check "wux list --j" --json
check "wux list " sub "Größe ü" "Наборы" notes.txt wuxsetup.001
check "wux pack -o " sub "Größe ü" "Наборы"
check "wux --prefix Gr" "Größe ü"
check "wux extract wuxsetup.001 --dir " sub "Größe ü" "Наборы"
check "wux-setup --type " full network
check "wux-setup --finish " launch return reboot
check "wux-setup --overwrite " yes no
check "wux-setup --accept" --accept-license
check "wux-setup --answers " sub "Größe ü" "Наборы" notes.txt wuxsetup.001
check "wux-setup --set Н" "Наборы"
if [ "${2:-0}" = 1 ]; then check "wux-setup --ui " qt console; fi

for program in wux wux-setup; do
  file=$root/share/zsh/vendor-completions/_$program
  if zsh -n "$file"; then echo "ok zsh -n _$program"; else fail "zsh -n $file"; fi
  head -n1 "$file" | grep -qx "#compdef $program" || fail "$file does not start with #compdef $program"
done
[ "$failures" -eq 0 ] || exit 1
echo "the completions offer what the command lines take"
