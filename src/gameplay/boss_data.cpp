#include "gameplay/boss_data.h"

#include <cstdlib>

#include "gameplay/boss.h"
#include "platform/image.h"

// clang-format off
const int32_t boss_geometry[BOSS_COUNT][10] = {
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 7},
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 4},
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 4},
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 4},
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 8},
    {80, 80, 0, 4, 4, 4, 8, 4, 12, 4},
    {120, 120, 24, 8, 0, 24, 32, 16, 12, 4},
};

const int32_t boss_params[BOSS_COUNT][13] = {
    {96, 6, 0, 0, 0, 0, 0, 0, 0, 96, 80, 80, 90},
    {96, 6, 1, 0, 2, 64, 44, 40, 100, 140, 96, 97, 85},
    {80, 5, 1, 48, 2, 32, 32, 4, 50, 64, 128, 70, 85},
    {80, 5, 0, 0, 0, 0, 0, 0, 30, 160, 0, 50, 90},
    {80, 5, 0, 0, 0, 0, 0, 0, 50, 128, 96, 80, 95},
    {80, 5, 1, 48, 3, 32, 32, 4, 50, 64, 80, 70, 85},
    {64, 4, 0, 0, 0, 0, 0, 0, 50, 64, 64, 97, 97},
};
// clang-format on

BossShotList boss_shots{};
SDL_Surface** boss_frames = nullptr;
int boss_frame_count = 0;
SDL_Surface** boss_weapon_frames = nullptr;
SDL_Surface* wave_frames[WAVE_FRAME_COUNT] = {};
int overlay_tick = 0;

static void free_frames(SDL_Surface**& frames, int count) {
    if (!frames) return;
    for (int i = 0; i < count; i++)
        if (frames[i]) SDL_FreeSurface(frames[i]);
    std::free(frames);
    frames = nullptr;
}

void free_boss_graphics() {
    free_frames(boss_frames, 2 * boss_frame_count);
    boss_frame_count = 0;
    free_frame_array(boss_weapon_frames);
    boss_weapon_frames = nullptr;
    for (SDL_Surface*& frame : wave_frames) free_surface(frame);
}

int boss_state_first_frame(int state) {
    if (boss_index < 0 || boss_index >= BOSS_COUNT || state < 1 || state > 4) return 0;
    return boss_geometry[boss_index][GEOMETRY_STATES + 2 * (state - 1)];
}

int boss_full_hit_points(int b) {
    if (b < 0 || b >= BOSS_COUNT) return 0;
    return boss_params[b][PARAM_HIT_POINTS];
}
