#!/usr/bin/env bash
# Checks that every C++ source file of the tree is named by the build: the
# targets list their sources (cmake/sources.cmake), so a file that no list
# names would silently stay out of the build, its tests unrun.
#
#   check_sources_listed.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
missing=()
while IFS= read -r f; do
  grep -qF -- "$f" cmake/sources.cmake CMakeLists.txt cmake/*.cmake || missing+=("$f")
done < <(find base cargo crew vessel sim app tests bench fuzz -name '*.cpp' -not -path 'tests/e2e/*' | sort)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "C++ sources that no target lists (add them to cmake/sources.cmake):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "every C++ source is listed by a target"
