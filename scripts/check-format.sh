#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says, and
# names the lines; clang-format-14 -i on the file mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
clang-format-14 --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted"
