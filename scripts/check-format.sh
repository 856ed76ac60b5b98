#!/usr/bin/env bash
# Checks every tracked .cpp and .h file against .clang-format, and fails naming the files that
# differ. Versions of clang-format format differently, so the check runs only with the one the
# tree is formatted with; with any other it says in one line that it skipped.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
pinned=14

format=""
for candidate in "clang-format-$pinned" clang-format; do
  command -v "$candidate" >/dev/null 2>&1 || continue
  major=$("$candidate" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
  if [ "$major" = "$pinned" ]; then
    format=$candidate
    break
  fi
  found="$candidate is version ${major:-unknown}"
done
if [ -z "$format" ]; then
  echo "format: skipped, the tree is formatted with clang-format $pinned" \
    "and ${found:-there is no clang-format here}"
  exit 0
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run -Werror 2>"$report"; then
  mapfile -t differing < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' \
    "$report" | sort -u)
  # Anything else that went wrong is shown as it came.
  [ ${#differing[@]} -gt 0 ] || { cat "$report" >&2; exit 1; }
  printf '  %s\n' "${differing[@]}"
  echo "format: ${#differing[@]} files differ from what $format formats" \
    "(see $format --dry-run FILE; mend with $format -i FILE)"
  exit 1
fi
echo "format: every tracked .cpp and .h file is as $format formats it"
