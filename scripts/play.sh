#!/usr/bin/env bash
# Installs what is missing, builds the game and its data set, and starts it in a window.
# Extra arguments go to the game (default: -x2, a 640x480 window).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the game and its data set: the tests and benchmarks are test.sh's business.
cmake --build "$top/build" --target kestrune dataset
cd "$top/build/run"
# The game will not start without a sound device; with none at all, play in silence.
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ ! -e /dev/dsp ] &&
    [ -z "${PULSE_SERVER:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
    echo "No sound device found: playing without sound."
    export SDL_AUDIODRIVER=dummy
fi
if [ $# -eq 0 ]; then set -- -x2; fi
exec "$top/build/kestrune" "$@"
