// SDL started the way the game starts it: with SDL's quit function registered to run at exit.
// A child process that ends through the game's fatal exit with the mixer open then closes the
// audio device, and stops its mixing thread, before the libraries are unloaded; without it some
// SDL 1.2 providers let that thread run on into the unloading and crash.
#pragma once
#include <SDL/SDL.h>

#include <cstdlib>

// Returns SDL_Init's result.
inline int start_sdl_as_the_game_does(Uint32 flags) {
    const int result = SDL_Init(flags);
    if (result == 0) std::atexit(SDL_Quit);
    return result;
}
