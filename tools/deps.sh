#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is
# missing. Idempotent: with everything present it only checks (no network).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  nlohmann-json3-dev libssl-dev openssl libcurl4-openssl-dev libcpp-httplib-dev
  libglm-dev libzip-dev librecast-dev libglu1-mesa-dev libplist-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core fonts-wqy-microhei
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb
  clang libclang-rt-14-dev
)
# Optional, not installed here: libcgal-dev, the peer the mesh split benchmark
# (bench/meshsplit/split) measures against when it is present.

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
