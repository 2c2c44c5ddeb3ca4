#!/usr/bin/env bash
# Installs the dependencies, builds the Release bundle, installs it into ~/.vst3 and runs
# the demo: the test host loads the installed bundle and plays a test signal through it.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/release
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

dest="$HOME/.vst3"
mkdir -p "$dest"
rm -rf "$dest/Quarvel2.vst3"
cp -R "$build/Quarvel2.vst3" "$dest/"
echo "Installed $dest/Quarvel2.vst3"

./scripts/demo.sh "$build" "$dest/Quarvel2.vst3"
