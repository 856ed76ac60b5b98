#!/usr/bin/env bash
# The manual page is clean roff and lists the options that the README and the program's help
# list, and the same environment variables.
#   man_page_test.sh MANUAL_PAGE VUX README
set -uo pipefail
page=$1 vux=$2 readme=$3
"$(dirname "$0")/../../scripts/install-deps.sh" groff-base || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed on $page"
[ -z "$warnings" ] || fail "groff warns about $page:"$'\n'"$warnings"

rendered=$(groff -man -Tascii -P-cbou -rLL=100n "$page" 2>/dev/null)
# The lines of one section of the rendered page, up to the next heading.
section() { awk -v name="$1" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$rendered"; }

# An option as its letter decides it: --word stays, -ln and -aletters are -l and -a, and the
# letters but s, S, d and D are the same in either case.
canonical() {
  local option
  while read -r option; do
    case $option in
      --*) echo "$option" ;;
      -[sSdD]*) echo "${option:0:2}" ;;
      -?*) option=${option:0:2}; echo "${option,,}" ;;
    esac
  done | sort -u
}

man_options=$(section OPTIONS | sed -n 's/^       \(-[^ ]*\).*/\1/p' | canonical)
readme_options=$(sed -n 's/^| `\(-[^`]*\)`.*/\1/p' "$readme" | canonical)
help_options=$("$vux" -h -l100 </dev/null | sed -n 's/^   \(-[^ ]*\) .*/\1/p' | canonical)

[ "$(wc -l <<<"$man_options")" -ge 13 ] || fail "too few options found in the page: $man_options"
missing=$(comm -23 <(echo "$help_options") <(echo "$man_options"))
[ -z "$missing" ] || fail "options of vux -h missing from the page: $missing"

[ "$readme_options" = "$man_options" ] ||
  fail "the README's option table and the page differ:"$'\n'"$(diff <(echo "$readme_options") <(echo "$man_options"))"

environment=$(section ENVIRONMENT)
for variable in VUXVIEW VUX_DRIVE_A VUX_DRIVE_Z; do
  grep -q "$variable" <<<"$environment" || fail "$variable missing from ENVIRONMENT"
  grep -q "$variable" "$readme" || fail "$variable missing from the README"
done

for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT DRIVES "EXIT STATUS" EXAMPLES \
  NOTES "SEE ALSO"; do
  grep -qx "$heading" <<<"$rendered" || fail "no section $heading"
done
for page_name in 'ls(1)' 'tree(1)' 'mdir(1)'; do
  section "SEE ALSO" | grep -qF "$page_name" || fail "SEE ALSO does not name $page_name"
done

[ "$failures" -eq 0 ] && echo "man page: all checks passed"
exit $((failures > 0))
