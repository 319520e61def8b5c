#!/usr/bin/env bash
# Regenerates every sound of the game into assets/sounds: builds the synthesizer in tools/soundgen,
# renders the effects as WAV and the music loops, and encodes the loops as OGG Vorbis with sox.
# The output is the same on every run, so regenerating leaves the committed files unchanged
# unless the synthesizer changed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SOUNDGEN_BUILD_DIR:-$root/build-soundgen}"
out="$root/assets/sounds"

"$root/scripts/setup.sh"
cmake -S "$root/tools/soundgen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 >/dev/null

music="$(mktemp -d)"
trap 'rm -rf "$music"' EXIT

# Start clean so a renamed clip leaves no stale file behind.
mkdir -p "$out"
rm -f "$out"/*.wav "$out"/*.ogg
"$build/soundgen" "$out" "$music"

# -R: repeatable output (a fixed stream serial instead of a random one).
for wav in "$music"/*.wav; do
  sox -R "$wav" -C 4 "$out/$(basename "$wav" .wav).ogg"
done

echo "make-sounds: $(ls "$out" | wc -l) files, $(du -sh "$out" | cut -f1) in $out"
