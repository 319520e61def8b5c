#!/usr/bin/env bash
# Builds the game, the tests and the benchmarks. With --sanitize: a separate build with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/); HOUSECAT_SANITIZE_CXX and
# HOUSECAT_SANITIZE_CC name another compiler for it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

dir="$root/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-sanitize"
  cxx="${HOUSECAT_SANITIZE_CXX:-clang++}"
  cc="${HOUSECAT_SANITIZE_CC:-clang}"
  # A tree configured with another compiler starts afresh: CMake would otherwise throw its cache
  # away on the change and configure again without our options (an unsanitized build).
  if [ -f "$dir/CMakeCache.txt" ]; then
    was="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")"
    if [ "$(realpath -q "$(command -v "$was")")" != "$(realpath -q "$(command -v "$cxx")")" ]; then
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
  fi
  extra=(-DHOUSECAT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DHOUSECAT_BENCH=OFF
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc")
fi
jobs="${HOUSECAT_JOBS:-$(nproc)}"
# HOUSECAT_WERROR=ON (as CI sets it) makes warnings on our code errors.
cmake -S "$root" -B "$dir" -G Ninja -DHOUSECAT_WERROR="${HOUSECAT_WERROR:-OFF}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
