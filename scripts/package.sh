#!/usr/bin/env bash
# Builds the Debian package (build-deb/vux_VERSION_ARCH.deb) from a copy of the source tree,
# checks it with lintian, then, as root, installs it with dpkg, checks what it installed (vux,
# its manual page, its completion) and removes it again. With DEB_BUILD_OPTIONS=nocheck the
# package build leaves out the test suite.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$repo/build-deb

nocheck=0
[[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]] && nocheck=1

# What debian/control asks for, and the tools that build and check the package.
packages=(debhelper dpkg-dev fakeroot lintian man-db cmake g++ pkg-config
  libvhdi-dev libqcow-dev libvmdk-dev libiso9660-dev libarchive-dev)
((nocheck)) || packages+=(libgtest-dev dosfstools mtools groff-base)
"$repo/scripts/install-deps.sh" "${packages[@]}"

version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$out/vux_${version}_${arch}.deb

# dpkg-buildpackage writes into the tree it builds and puts the package beside it: a copy
# keeps both inside build-deb/.
rm -rf "$out"
mkdir -p "$out/vux-$version"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows and the new ones it does not ignore, as they are in the work tree.
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    xargs -0 cp -P --parents -t "$out/vux-$version")
else
  tar -C "$repo" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$out/vux-$version" -xf -
fi

profiles=()
((nocheck)) && profiles=(-Pnocheck)
echo "vux: building $(basename "$deb")" >&2
(cd "$out/vux-$version" && dpkg-buildpackage -b -us -uc "${profiles[@]}") >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log" >&2
  echo "vux: the package build failed; the whole log is $out/build.log" >&2
  exit 1
}
[ -f "$deb" ] || { echo "vux: dpkg-buildpackage made no $deb" >&2; exit 1; }

echo "vux: lintian $(basename "$deb")" >&2
lintian --fail-on error "$deb" | tee "$out/lintian.log" >&2

if [ "$(id -u)" -ne 0 ]; then
  echo "vux: $deb is built; as root this script also installs and removes it to check it" >&2
  exit 0
fi
# A vux already installed, by the package or by hand, is not replaced and then removed.
for existing in /usr/bin/vux /usr/share/man/man1/vux.1.gz /usr/share/bash-completion/completions/vux; do
  if [ -e "$existing" ]; then
    echo "vux: $deb is built; $existing is installed already, so the package is not tried" >&2
    exit 0
  fi
done

failures=0
fail() {
  echo "vux: FAIL: $*" >&2
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; dpkg -r vux >/dev/null 2>&1 || true' EXIT

dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; exit 1; }
installed=$(dpkg -L vux)
for file in /usr/bin/vux /usr/share/man/man1/vux.1.gz /usr/share/bash-completion/completions/vux \
  /usr/share/doc/vux/README.md.gz /usr/share/doc/vux/copyright; do
  grep -qx "$file" <<<"$installed" || fail "the package does not hold $file"
  [ -e "$file" ] || fail "dpkg -i did not install $file"
done

mkdir "$tmp/listed" && touch "$tmp/listed/hello.txt"
status=0
(cd "$tmp/listed" && /usr/bin/vux -p </dev/null) >"$tmp/listing" || status=$?
[ "$status" -eq 0 ] || fail "vux -p exits with $status"
grep -q 'HELLO    TXT' "$tmp/listing" || fail "vux -p does not list hello.txt"
MANWIDTH=80 man vux 2>/dev/null | grep -q 'vux - list a directory' || fail "man vux shows no page"
[ "$(bash --norc --noprofile -c 'source /usr/share/bash-completion/completions/vux &&
  complete -p vux')" = "complete -F _vux vux" ] || fail "the completion does not register"

dpkg -r vux >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; exit 1; }
while read -r file; do
  [ -f "$file" ] || [ -L "$file" ] || continue
  fail "dpkg -r left $file"
done <<<"$installed"
for file in /usr/bin/vux /usr/share/man/man1/vux.1.gz /usr/share/bash-completion/completions/vux \
  /usr/share/doc/vux; do
  [ ! -e "$file" ] || fail "dpkg -r left $file"
done

((failures == 0)) || exit 1
echo "vux: $deb built, checked by lintian, installed, tried and removed" >&2
