#include "platform/shutdown.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdlib>

#include "platform/archive.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"

static void free_surface(SDL_Surface*& surface) {
    SDL_FreeSurface(surface);
    surface = nullptr;
}

int shutdown_game() {
    close_all_archives();
    close_pad();
    std::free(antialias_buffer);
    antialias_buffer = nullptr;
    // The sprite frames, result pictures, glyph sets, status pictures, liquid frames,
    // tileset slots and weather pictures are released here by their modules.
    free_surface(black_surface);
    free_surface(white_surface);
    release_sounds();
    // SDL keeps the video surface itself and ignores the request to free it.
    free_surface(zoom_screen);
    free_surface(screen);
    Mix_CloseAudio();
    SDL_Quit();
    close_timer();
    return 0;
}
