#!/usr/bin/env bash
# The bash completion, driven as bash drives it: COMP_LINE, COMP_POINT, COMP_WORDS and
# COMP_CWORD set, the function called with the word readline completes ($2, the text after
# the last ':' or after an open quote), and COMPREPLY read back.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
export LC_ALL=C
completion=$(realpath "$1")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/work/folder" "$tmp/drive/DOS" "$tmp/drive/my dir"
touch "$tmp/work/file one.txt" "$tmp/work/it's" "$tmp/drive/readme.txt"
cd "$tmp/work" || exit 1

registered=$(bash --norc --noprofile -c "source '$completion' && complete -p vux" 2>&1)
[ "$registered" = "complete -F _vux vux" ] || fail "complete -p vux gives: $registered"

# shellcheck source=/dev/null
source "$completion"
nospace=0
compopt() { [ "$*" = "-o nospace" ] && nospace=1; }

# Completes LINE at its end, readline's word being TEXT; prints the replies, one a line,
# then "nospace" when the word is to go on without a blank.
complete_line() {
  local line=$1 text=$2
  COMP_LINE=$line COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=() nospace=0
  _vux vux "$text" "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
  ((nospace)) && echo nospace
}

# line | readline's word | replies in byte order, separated by blanks ('-' for none; '+' after
# them: no blank follows the completion).
export VUX_DRIVE_A=$tmp/drive VUX_DRIVE_X=$tmp/drive/readme.txt HOME=$tmp/work
export VUX_DRIVE_Y=$tmp/drive,cp850
unset VUX_DRIVE_B
while IFS='|' read -r line text expected; do
  [ -z "$line" ] && continue
  line=${line% } text=${text# } text=${text% } expected=${expected# }
  [ "$text" = "''" ] && text=''
  got=$(complete_line "$line" "$text" 2>"$tmp/errors" | paste -sd ' ')
  [ -n "$got" ] || got=-
  got=${got/% nospace/ +}
  got=${got/#nospace/- +}
  [ "$got" = "$expected" ] || fail "[$line]: expected [$expected], got [$got]"
  [ ! -s "$tmp/errors" ] || fail "[$line]: errors: $(cat "$tmp/errors")"
done <<'CASES'
vux -a | -a | -aA -aD -aH -aN -aR -aS -aV +
vux -aHs | -aHs | -aHs -aHsA -aHsD -aHsN -aHsR -aHsV +
vux -ahrsvdnA | -ahrsvdnA | -ahrsvdnA +
vux - | - | --help --version -D -S -a -b -d -e -h -l -n -p -r -s -t -v -w -x
vux -- | -- | --help --version
vux --v | --v | --version
vux -S | -S | -S
vux -E | -E | -E
vux -l | -l | -l +
vux -l50 | -l50 | -l50
vux -lx | -lx | -
vux *.c -x t | t | -
vux A | A | A: A:\\ +
vux a | a | a: a:\\ +
vux A: | '' | \\ +
vux B: | '' | -
vux X:\ | \ | -
vux A:\\ | \\ | \\DOS\\ \\my\ dir\\ \\readme.txt +
vux A:\\my\  | \\my\  | \\my\ dir\\ +
vux 'A:\D | A:\D | A:\DOS\ +
vux "A:\m | A:\m | A:\my dir\\ +
vux 'A:\DOS\'r | r | -
vux Y:\\ | \\ | \\DOS\\ \\my\ dir\\ \\readme.txt +
vux -- -d | -d | -
vux -s -- fo | fo | folder/ +
vux -- -- | -- | -
vux fo | fo | folder/ +
vux ~/fo | ~/fo | ~/folder/ +
vux fi | fi | file\ one.txt
vux 'fi | fi | file one.txt
vux "fi | fi | file one.txt
vux it | it | it\'s
vux 'it | it | it'\''s
vux a\\b\\ | a\\b\\ | -
vux "a\ | a\ | -
CASES

# A host path wins over an option of the same letter when one begins so.
if [ -d /etc ]; then
  got=$(complete_line "vux /e" "/e")
  grep -qx /etc/ <<<"$got" || fail "[vux /e] does not offer /etc/: $got"
fi
if [ -z "$(compgen -f /aH)" ]; then
  got=$(complete_line "vux /aH" "/aH" | paste -sd ' ')
  [ "$got" = "/aH /aHA /aHD /aHN /aHR /aHS /aHV nospace" ] || fail "[vux /aH]: got [$got]"
fi

[ "$failures" -eq 0 ] && echo "completion: all checks passed"
exit $((failures > 0))
