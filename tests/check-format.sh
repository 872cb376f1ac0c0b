#!/usr/bin/env bash
# Fails when a C or C++ source of the tree differs from what clang-format makes of it with the
# tree's .clang-format, and names the files.
set -u
top=${1:?usage: check-format.sh SOURCE_DIR}
format=$(command -v clang-format) ||
  { echo "clang-format is not installed (scripts/install-deps.sh installs it)"; exit 1; }
cd "$top" || exit 1
[ -f .clang-format ] || { echo "no .clang-format in $top"; exit 1; }
mapfile -t files < <(find hostapi plugin host frontend cli frei0r studio tests bench fuzz -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || { echo "no sources found under $top"; exit 1; }
if ! out=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "not formatted (run: clang-format -i FILE):"
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$out" | cut -d: -f1 | sort -u | sed 's/^/  /'
  exit 1
fi
echo "${#files[@]} files formatted"
