#!/usr/bin/env bash
# `cmake --install` puts the program, its manual page, the bash completion and the README where
# a Debian tool keeps them, below the prefix and DESTDIR; what it installs works from there.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

expected_files="bin/vux
share/bash-completion/completions/vux
share/doc/vux/README.md
share/man/man1/vux.1"
files_below() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/log" 2>&1 || fail "install to a prefix: $(cat "$tmp/log")"
DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >"$tmp/log" 2>&1 ||
  fail "install with DESTDIR: $(cat "$tmp/log")"
[ "$(files_below "$tmp/prefix")" = "$expected_files" ] ||
  fail "installed below the prefix:"$'\n'"$(files_below "$tmp/prefix")"
[ "$(files_below "$tmp/stage/usr")" = "$expected_files" ] ||
  fail "installed below DESTDIR/usr:"$'\n'"$(files_below "$tmp/stage" | sed 's/^/  /')"

prefix=$tmp/prefix
[ -x "$prefix/bin/vux" ] || fail "bin/vux is not executable"
cmp -s "$source/README.md" "$prefix/share/doc/vux/README.md" || fail "the README differs"
cmp -s "$source/dist/vux.bash-completion" "$prefix/share/bash-completion/completions/vux" ||
  fail "the completion differs"
cmp -s "$build/vux.1" "$prefix/share/man/man1/vux.1" || fail "the manual page differs from the build's"
head -5 "$prefix/share/man/man1/vux.1" | grep -q "^\.TH VUX 1 .*\"vux $version\"" ||
  fail "the manual page does not carry version $version"

# The installed program lists a folder.
mkdir "$tmp/listed" && touch "$tmp/listed/hello.txt"
output=$(cd "$tmp/listed" && "$prefix/bin/vux" -p </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "vux -p exits with $status"
grep -q 'HELLO    TXT' <<<"$output" || fail "vux -p does not list hello.txt: $output"

# The package carries the project's version.
changelog_version=$(sed -n '1s/^vux (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog_version" = "$version" ] ||
  fail "debian/changelog has version $changelog_version, the project $version"

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
