#!/usr/bin/env bash
# Fails, naming the files, when a C or C++ source of the tree differs from the style in .clang-format.
# Run clang-format -i on the files it names to mend them.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h' '*.c'; }
else
  list() { find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0; }
fi
# clang-format names each file that differs in lines of the form "file:line:column: error: ...".
report=$(list | xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 >/dev/null || true)
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -n "$unformatted" ] || [ -n "$report" ]; then
  echo "These sources differ from .clang-format (mend with clang-format -i):" >&2
  printf '%s\n' "${unformatted:-$report}" | sed 's/^/  /' >&2
  exit 1
fi
echo "Every source follows .clang-format."
