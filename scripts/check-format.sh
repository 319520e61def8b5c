#!/usr/bin/env bash
# Lists every C++ source of ours that clang-format (.clang-format) would change, and every data
# file (JSON under assets/, tests/ and tools/) that scripts/format-json.py would change, and fails if any.
# With --fix: formats them in place instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed"; exit 1; }
command -v python3 >/dev/null || { echo "check-format: python3 is not installed"; exit 1; }
bad=0
while IFS= read -r f; do
  if [ "${1:-}" = "--fix" ]; then
    clang-format -i "$f"
  elif ! clang-format "$f" | cmp -s - "$f"; then
    echo "check-format: $f differs from .clang-format"
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h' '*.hpp')

# A fixture that is broken on purpose (a test reads it to see the error) is left out.
json=()
while IFS= read -r f; do json+=("$f"); done < <(git ls-files 'assets/*.json' 'tests/*.json' 'tools/*.json' |
  grep -vxF 'tests/engine/services/strings/Broken/en.json')
if [ "${1:-}" = "--fix" ]; then
  python3 scripts/format-json.py "${json[@]}" || bad=1
else
  # format-json.py --check names each file it would change, one a line, and fails; a file that
  # is not JSON is reported on its own and fails the check too.
  changed="$(python3 scripts/format-json.py --check "${json[@]}")" || bad=1
  while IFS= read -r f; do
    if [ -n "$f" ]; then echo "check-format: $f differs from scripts/format-json.py"; fi
  done <<<"$changed"
fi
exit $bad
