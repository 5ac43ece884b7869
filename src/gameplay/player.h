// The heroine: her record, her per-life movement state and her per-frame update.
#pragma once
#include <cstdint>

#include "gameplay/stage_states.h"

struct PlayerState {
    int32_t x;  // top-left of her 24x24 frame in level pixels
    int32_t y;
    int32_t fine_x;  // the same position in 1/8 pixel
    int32_t fine_y;
    int32_t frame;  // 0 standing, 1..6 walking, 7 jumping or falling, 8 hurt
    int32_t anim_tick;
    int32_t facing;  // 0 right, 1 left
    int32_t speed;   // quarter fine units per frame, 0..48; the direction is the facing
    int32_t invulnerable;
    int32_t health;
};

enum PlayerResult {
    PLAYER_BONUS_TIMEOUT = -3,
    PLAYER_SECRET_DONE = -2,
    PLAYER_WARP = -1,
    PLAYER_CONTINUE = 0,
    PLAYER_FINISHED = 1,
    PLAYER_BONUS_ENTRANCE = 2,  // + entrance index
};

constexpr int JUMP_SPEED = 22;
constexpr int JUMP_HOLD_MAX = 16;
constexpr int FALL_SPEED_MAX = 18;
constexpr int WALK_SPEED_MAX = 48;
constexpr int LEDGE_SLIP_FRAMES = 90;

extern PlayerState player;

extern int jump_velocity;
extern int fall_speed;
extern int jump_hold;
extern int jump_locked;
extern int hurt_bounce;
extern int death_fall;
extern int dying;
extern int ledge_slip;
extern int ledge_slip_timer;
extern int dust_x;
extern int dust_y;
extern int dust_timer;
extern int jump_sound_delay;
extern int combo;
extern int powerup_flash;
extern int camera_x;
extern int checkpoint_reached;
extern int mirror_controls;

// Cell tests of the heroine's probes against the working map.
int cell_hazard(int col, int row);  // a HazardKind; below the map is a pit
bool cell_blocks(int col, int row);
bool cell_open(int col, int row);

// One frame of the heroine; returns a PlayerResult code.
int update_player(int bonus_stage, int boss_stage, int state);
