#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Safe to run again: it only calls apt-get when something is absent.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config
  # the sanitizer build's compiler and its sanitizer runtimes
  clang libclang-rt-dev
  # engine core, data files, preference store
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  # physics and navigation
  libbullet-dev librecast-dev
  # easing functions, PNG writing
  libtweeny-dev libstb-dev
  # window, GL loading, text
  libsdl2-dev libepoxy-dev libfreetype-dev libharfbuzz-dev fonts-noto-core fonts-noto-cjk
  # sound files (OGG Vorbis decoding; the encoder is used by the audio tests)
  libvorbis-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the formatting check (clang-format for the code, python3 for the data files)
  clang-format python3
  # headless display for the game's own tests, sound tooling for the asset generators
  xvfb xauth libgl1-mesa-dri sox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package manager's lock (an unattended upgrade, a second build):
# wait for it, up to ten minutes, rather than failing at once.
lock=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${lock[@]}" update -qq
$SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
