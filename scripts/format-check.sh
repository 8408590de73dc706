#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from its .clang-format style;
# `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find ovwinshell ovdsource dshowbase ovlib3 tests bench -name '*.cpp' -o -name '*.h')
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format check: ${#files[@]} files as .clang-format says"
