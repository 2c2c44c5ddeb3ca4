#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the demo need.
# Quick when everything is installed already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source-data
  libcairo2-dev libpixman-1-dev libx11-dev libxext-dev libxkbcommon-dev libxtst-dev libfreetype-dev libstb-dev
  libtinyxml-dev libcurl4-openssl-dev libsndfile1-dev libebur128-dev liblilv-dev x42-plugins
  xvfb xauth x11-utils
  fonts-roboto-unhinted fonts-dejavu-core
  locales openssl
  nlohmann-json3-dev
  pandoc weasyprint poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, so the tests can show that numbers are read and written
# the same whatever the C locale says.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
