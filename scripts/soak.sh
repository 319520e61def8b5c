#!/usr/bin/env bash
# A soak run: the game headless under AddressSanitizer and UndefinedBehaviorSanitizer, played by the
# random player, with the peak memory of each minute. Fails on any sanitizer report, on a crash or
# hang, on a status other than 0, or on an error line that is not on the short list below.
#   scripts/soak.sh [MINUTES (default 60)] [SEED (default 1)]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-60}"
seed="${2:-1}"
"$root/scripts/build.sh" --sanitize >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "soak: $minutes min, seed $seed, log in $work/log (kept on failure)"
# The wall clock decides when the run ends; one that stops answering is killed two minutes late.
limit=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 + 120 }')
status=0
timeout --signal=KILL "$limit" "$root/build-sanitize/app/housecat" --headless \
  --monkey "$seed" --minutes "$minutes" --data-dir "$work/data" >"$work/out" 2>"$work/log" ||
  status=$?
grep '^soak: minute' "$work/out" || true
tail -n 1 "$work/out"
# Error-level lines the ad layer writes by design in ordinary play; any other one fails the run.
expected_errors='^\[error\] (SHOW MREC ADS|HIDE MREC ADS|CMP: START :isCMPConsent: (True|False)|CMPString: .*|CMP: START 03 : (True|False))$'
unexpected="$(grep '^\[error\]' "$work/log" | grep -vE "$expected_errors" || true)"
if [ -n "$unexpected" ]; then
  echo "soak: error lines that a run must not give:" >&2
  printf '%s\n' "$unexpected" | sort | uniq -c | sort -rn | head -n 20 >&2
  [ "$status" -ne 0 ] || status=1
fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/log" || [ "$status" -ne 0 ]; then
  kept="$(mktemp -d)"
  cp "$work/out" "$work/log" "$kept/"
  grep -m 20 -E -A 12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/log" || true
  echo "soak: FAILED (status $status); output and log in $kept" >&2
  exit 1
fi
echo "soak: passed, no sanitizer report"
