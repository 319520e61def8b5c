#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to the executable (try --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/app/housecat" "$@"
