// The bosses' built-in tables, their graphics and their shots.
#pragma once
#include <SDL/SDL.h>

#include <array>
#include <cstdint>

#include "gameplay/boss.h"
#include "platform/boss_sheets.h"

static_assert(BOSS_COUNT == BOSS_SHEET_COUNT, "one picture sheet per boss");

constexpr int BOSS_SHOT_CAPACITY = 64;

// Per boss: width, height, then the first frame and the frame count of the poses
// POSE_IDLE to POSE_FAR_ACTION.
enum BossGeometry { GEOMETRY_WIDTH = 0, GEOMETRY_HEIGHT = 1, GEOMETRY_STATES = 2 };
extern const int32_t boss_geometry[BOSS_COUNT][10];

// Per boss: full hit points, phase step, weapon sheet, weapon y, shot speed, weapon width,
// weapon height, weapon frames, cooldown, near range, far range, near chance, far chance.
enum BossParam {
    PARAM_HIT_POINTS = 0,
    PARAM_BAR_STEP = 1,
    PARAM_WEAPON_SHEET = 2,
    PARAM_WEAPON_Y = 3,
    PARAM_SHOT_SPEED = 4,
    PARAM_WEAPON_W = 5,
    PARAM_WEAPON_H = 6,
    PARAM_WEAPON_FRAMES = 7,
    PARAM_COOLDOWN = 8,
    PARAM_NEAR_RANGE = 9,
    PARAM_FAR_RANGE = 10,
    PARAM_NEAR_CHANCE = 11,
    PARAM_FAR_CHANCE = 12,
};
extern const int32_t boss_params[BOSS_COUNT][13];
// A column of the current boss's row of boss_params; 0 outside boss stages.
int boss_param(int column);

struct BossShotList {
    int32_t count;
    std::array<int32_t, BOSS_SHOT_CAPACITY> x, y, dx, dy, x0, y0, age;
};
extern BossShotList boss_shots;

// 2 x boss_frame_count frames: those facing left, then their mirror images.
extern SDL_Surface** boss_frames;
extern int boss_frame_count;
extern SDL_Surface** boss_weapon_frames;  // ZURAV, ZAVUZUV and VEZOD, or none
extern SDL_Surface* wave_frames[WAVE_FRAME_COUNT];
extern int overlay_tick;  // how far the chase wave has sunk

// Loads the current boss's sheet into boss_frames, its weapon frames and (RIVUDI) the wave.
// A missing picture, or a sheet whose size does not match the boss's frames and masks, ends
// the game with "Unable to load bitmap: <name>".
void load_boss_graphics();
// The weapon frames of ZAVUZUV and VEZOD: a horizontal strip of weapon_w x weapon_h frames.
void cut_boss_weapon_frames(const char* name);
// ZURAV's turning weapon painted from its shape and the texture picture name.
void build_boss1_weapon_frames(const char* name);
// ZURAV's weapon shape: 255 texture, 0 transparent, otherwise a blue shade of the rim.
int boss1_weapon_pixel(int frame, int row, int column);
void cut_wave_frames();
// Frees the boss's frames, its weapon frames and the wave frames (a boss stage's end).
void free_boss_graphics();
// First frame of a pose POSE_IDLE to POSE_FAR_ACTION of the current boss; 0 outside the table.
int boss_state_first_frame(int state);
// Full hit points of a boss; 0 outside the table.
int boss_full_hit_points(int boss);
