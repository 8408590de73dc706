#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from its .clang-format style
# (`clang-format -i FILE` mends one), or when a commit since the rule began
# has a subject longer than 72 characters (the body says the rest).
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  long=$(git log --format=%s 4e13f6b5a48fc5abf40c57ce753c2a167b864347..HEAD 2>/dev/null | awk 'length > 72' || true)
  if [ -n "$long" ]; then
    echo "commit subjects over 72 characters:"
    echo "$long"
    exit 1
  fi
else
  mapfile -t files < <(find ovwinshell ovdsource dshowbase ovlib3 tests bench -name '*.cpp' -o -name '*.h')
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format check: ${#files[@]} files as .clang-format says"
