#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsdl1.2-dev libsdl-mixer1.2-dev zlib1g-dev
          libgtest-dev libbenchmark-dev)
# "deps.sh fuzz": clang with libFuzzer for the fuzz targets as well.
if [ "${1:-}" = fuzz ]; then packages+=(clang libclang-rt-14-dev); fi
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for p in "${packages[@]}"; do
    # SDL 1.2 comes classic or as sdl12-compat (SDL 1.2 over SDL2): either one will do.
    if [ "$p" = libsdl1.2-dev ] && installed libsdl1.2-compat-dev; then continue; fi
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}"
    echo "Install them as root, then run this again:"
    echo "    sudo apt-get install -y ${missing[*]}"
    exit 1
fi
