#!/usr/bin/env bash
# Installs what is missing, builds the game and its data set, and starts it in a window.
# Extra arguments go to the game; the window stays zoomed to 640x480 (-x2) unless they name a
# zoom or full screen themselves.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The game, its data set and the archive tool: the tests and benchmarks are test.sh's business.
cmake --build "$top/build" --target kestrune dataset zdatool
cd "$top/build/run"
# The game will not start without a sound device; with none at all, play in silence.
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ ! -e /dev/dsp ] &&
    [ -z "${PULSE_SERVER:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
    echo "No sound device found: playing without sound."
    export SDL_AUDIODRIVER=dummy
fi
# Added last, since "-w" clears the zoom: "-w" alone still means a window, not full screen.
zoom=-x2
for arg in "$@"; do
    case "$arg" in -x2 | -aa | -s2x | -fs) zoom= ;; esac
done
exec "$top/build/kestrune" "$@" $zoom
