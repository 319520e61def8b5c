#!/usr/bin/env bash
# Builds the game, the tests and the benchmarks. With --sanitize: a separate build under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

dir="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  extra=(-DHOUSECAT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DHOUSECAT_BENCH=OFF)
fi
jobs="${HOUSECAT_JOBS:-$(nproc)}"
# HOUSECAT_WERROR=ON (as CI sets it) makes warnings on our code errors.
cmake -S "$root" -B "$dir" -G Ninja -DHOUSECAT_WERROR="${HOUSECAT_WERROR:-OFF}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
