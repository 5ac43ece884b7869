// Tests run headless: SDL's dummy video and audio drivers unless the caller chose others.
// CTest does not set them: its environment list loses all but its first entry through test
// discovery.
#include <cstdlib>

static const int headless_drivers_chosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}();
