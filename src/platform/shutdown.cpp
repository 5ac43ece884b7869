/*
 * Releases what start-up acquired, in one fixed sequence: archives, the game pad and virtual pad,
 * pictures, fonts, tilesets and sounds, then the mixer and SDL itself, and the timer last.
 */
#include "platform/shutdown.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdlib>

#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"

int shutdown_game() {
    close_all_archives();
    // Joystick 0 is closed here, while SDL is still running, before SDL_Quit further down.
    close_game_pad();
    close_pad();
    std::free(antialias_buffer);
    antialias_buffer = nullptr;
    free_sprite_frames();
    free_result_images();  // and the sky picture
    free_fonts();
    free_scene_pictures();
    free_liquid_frames();
    free_all_tilesets();
    free_weather_images();
    free_surface(black_surface);
    free_surface(white_surface);
    release_sounds();
    // SDL keeps the video surface itself and ignores the request to free it.
    free_surface(zoom_screen);
    free_surface(screen);
    // release_sounds above has already freed every chunk and jingle while the mixer was still
    // open.
    Mix_CloseAudio();
    SDL_Quit();
    close_timer();
    return 0;
}
