#!/usr/bin/env bash
# Installs what is missing, builds the game and its data set, and starts it in a window.
# Extra arguments go to the game (default: -x2, a 640x480 window).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build"
cd "$top/build/run"
if [ $# -eq 0 ]; then set -- -x2; fi
exec "$top/build/kestrune" "$@"
