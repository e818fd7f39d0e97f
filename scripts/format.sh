#!/usr/bin/env bash
# Formats every C++ file of the project with its .clang-format, or, with
# --check, lists the files that are not formatted and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/qv_format.$$; then
    echo "format: these files are not formatted (run bash scripts/format.sh):"
    grep -o '^[^:]*' /tmp/qv_format.$$ | sort -u | sed 's/^/  /'
    rm -f /tmp/qv_format.$$
    exit 1
  fi
  rm -f /tmp/qv_format.$$
  echo "format: ${#files[@]} files formatted"
else
  clang-format -i "${files[@]}"
fi
