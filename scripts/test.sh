#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (headless).
# KESTRUNE_BUILD_DIR and KESTRUNE_CMAKE_ARGS select another build (the sanitizer build of CI).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD_DIR:-$top/build}
bash "$top/scripts/deps.sh"
# shellcheck disable=SC2086
cmake -S "$top" -B "$build" -G Ninja ${KESTRUNE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
