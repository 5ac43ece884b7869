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

// Whether SDL 1.2 is sdl12-compat (SDL 1.2 over SDL2), which numbers itself 1.2.50 and up; the
// classic library ended at 1.2.15. Its wave decoder is SDL2's, which refuses some files the
// classic one takes.
inline bool sdl_is_sdl12_compat() {
    const SDL_version* v = SDL_Linked_Version();
    return v->major == 1 && v->minor == 2 && v->patch >= 50;
}
