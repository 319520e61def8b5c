#!/usr/bin/env bash
# Lists every C++ source of ours that clang-format (.clang-format) would change, and fails if any.
# With --fix: formats them in place instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 1; }
bad=0
while IFS= read -r f; do
  if [ "${1:-}" = "--fix" ]; then
    clang-format -i "$f"
  elif ! clang-format "$f" | cmp -s - "$f"; then
    echo "check-format: $f differs from .clang-format"
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h' '*.hpp')
exit $bad
