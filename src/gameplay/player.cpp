// The heroine's per-frame update: jump, gravity and walking against the tile map.
#include "gameplay/player.h"

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/units.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"
#include "platform/video.h"

// Advances the heroine by one frame against the working tile map. update_player first moves her
// vertically, rising while jump_velocity is non-zero and falling or standing otherwise. Weather
// then sets the walking brake and speed cap, she walks against a wall probe, picks up tiles,
// touches enemies and the boss and takes power-ups. finish_frame closes each path with the camera,
// the time-out, the jump start, firing and the checkpoint. Positions are kept in eighth-pixel fine
// units: a row is fine_y >> 6 and a pixel is fine >> 3. The globals carry jump, fall and slip
// state from frame to frame, and a non-zero result ends the frame early.
PlayerState player{};

// In fine units per frame: jump_velocity is subtracted from fine_y and fall_speed is added, with
// fall_speed 0 while grounded.
int jump_velocity = 0;
int fall_speed = 0;
// jump_hold counts the frames the jump button was held for this jump; jump_locked stops further
// growth until she lands with the button released.
int jump_hold = 0;
int jump_locked = 0;
int hurt_bounce = 0;
// When death_fall is 1 the fall pauses; values above 1 count down.
int death_fall = 0;
int dying = 0;
int ledge_slip = 0;
int ledge_slip_timer = 0;
int dust_x = 0;
int dust_y = 0;
int dust_timer = 0;
int jump_sound_delay = 0;
int combo = -1;
int powerup_flash = 0;
int camera_x = 0;
int checkpoint_reached = 0;
int mirror_controls = 0;

namespace {

constexpr int DUST_FRAMES = 4;
constexpr int JUMP_SOUND_DELAY = 10;

// Columns are listed left to right; two-column results repeat the last one, so loops test it
// twice.
struct Probe {
    int col[3];
};

// Columns that the body span x + 4 .. x + 19 overlaps by enough pixels: with r = (x + 4) & 7,
// two columns while r <= two_up_to, three while r <= three_up_to, then two shifted right.
Probe overlapped_columns(int x, int two_up_to, int three_up_to) {
    // For x = 10, x + 4 = 14 gives b = 1 and r = 6. probe_columns returns 1, 2, 3, because column
    // 1 is overlapped by 2 pixels. inner_columns returns 2, 3, 3.
    const int b = shift_down(x + 4, 3);
    const int r = (x + 4) & 7;
    if (r <= two_up_to) return {{b, b + 1, b + 1}};
    if (r <= three_up_to) return {{b, b + 1, b + 2}};
    return {{b + 1, b + 2, b + 2}};
}

// The probe columns, overlapped by at least two pixels.
Probe probe_columns(int x) {
    return overlapped_columns(x, 1, 6);
}

// Columns overlapped by at least three pixels: the ledge test.
Probe inner_columns(int x) {
    return overlapped_columns(x, 2, 5);
}

void store_y(int fine_y) {
    player.fine_y = fine_y;
    player.y = shift_down(fine_y, 3);
}

void store_x(int fine_x) {
    player.fine_x = fine_x;
    player.x = shift_down(fine_x, 3);
}

bool jump_button_held() {
    return (input_held & INPUT_JUMP) != 0;
}

// A head hit: protected she loses health, otherwise she dies after the delayed bounce.
void hit_hazard() {
    if (player_protected()) {
        if (player.invulnerable == 0) damage_player(2);
    } else {
        start_player_death(1, 0);
    }
}

struct Rise {
    int result;  // non-zero: return it at once
    int top;
};

// Returns the head row, or a negative bonus-block result that must end the frame.
Rise rise(const Probe& probe, int bonus_stage, int state) {
    int fine = player.fine_y - jump_velocity;
    if (state == STATE_LEVEL_DONE) jump_locked = 1;
    if (jump_locked == 1 || dying) {
        // Once locked, the rise slows by 5 - jump_hold / 4 per frame, so a longer press brakes
        // more gently: a hold of 4 loses 4 per frame.
        jump_velocity += (jump_hold >> 2) - 5;
        if (jump_velocity < 0) jump_velocity = 0;
    }
    int top = shift_down(fine, 6);
    if (!dying) {
        bool head_hit = false;
        if (top >= 0) {
            for (int col : probe.col) {
                if (cell_hazard(col, top) != 0) {
                    head_hit = true;
                    break;
                }
            }
        }
        if (head_hit) {
            hit_hazard();
        } else if (cell_blocks(probe.col[0], top) || cell_blocks(probe.col[1], top) ||
                   cell_blocks(probe.col[2], top)) {
            // The head is placed just under the ceiling row, and every column from the first to
            // the last probe column is bumped.
            fine = (top + 1) * 64;
            jump_locked = 1;
            jump_velocity = 0;
            int sum = 0;
            for (int col = probe.col[0]; col <= probe.col[2]; ++col) {
                sum += hit_bonus_block(col, top, bonus_stage);
                if (sum < 0) return {sum, top};
                if (player_powered) sum += hit_brick(col, top, player_weapon, bonus_stage);
            }
            if (sum == 0) play_sound(SND_POP);
            ++top;
        }
    }
    // When the rise is spent, the fall starts on the next frame.
    if (jump_velocity == 0) fall_speed = 1;
    store_y(fine);
    return {0, top};
}

// Landing on a bonus-stage entrance run turns it into crumbling floor; entrance i gives 2 + i.
int enter_bonus_run(int s, int feet, int fine) {
    // Walks left to the start of the run. Tiles alternate 5 and 4 from it, starting with 5 when
    // the run begins at column 0 or its left neighbour is closed. Both the working map and the
    // loaded map change, so a restart keeps the crumbling floor.
    const int f = feet < 0 ? 0 : feet;
    while (s > 0 && cell_in_map(level, s - 1, f) && map_class(level, 0, s - 1, f) == TILE_ENTRANCE)
        --s;
    int code = (s == 0 || !cell_open(s - 1, f)) ? 5 : 4;
    for (int col = s;
         col == s || (column_in_map(col) && map_class(level, 0, col, f) == TILE_ENTRANCE); ++col) {
        set_map_tile(level, 0, col, f, code);
        set_map_tile(level_loaded, 0, col, f, code);
        code = code == 5 ? 4 : 5;
    }
    // Only a run whose start is a listed entrance enters the bonus stage; its y is then not
    // stored.
    const int cell = cell_index(s, f);
    for (int i = 0; i < bonus_entry_count; ++i) {
        if (bonus_entry_cells[i] == cell) return PLAYER_BONUS_ENTRANCE + i;
    }
    store_y(fine);
    return 0;
}

// Crumbling starts under every probe column. Setting fine_y to top * 64 puts her top row exactly
// on a cell boundary, with her feet on row top + 3.
void land(const Probe& probe, int top, int feet) {
    combo = -1;
    if (fall_speed != 0) {
        fall_speed = 0;
        dust_x = player.x + 8;
        dust_y = player.y + 20;
        dust_timer = DUST_FRAMES;
        player.anim_tick = 5;
        player.frame = 0;
    }
    const int row = feet < 0 ? 0 : feet;
    for (int col : probe.col) {
        if (column_in_map(col)) start_tile_crumble(col, row);
    }
    // Holding the button through a landing keeps the jump locked, so she does not bounce again
    // without a new press.
    if (!jump_button_held()) {
        jump_hold = 0;
        jump_locked = 0;
    }
    store_y(top * 64);
}

struct Fall {
    int result;
    int top;
};

// Returns a non-zero result only for a bonus entrance; any other case stores y itself.
Fall fall(const Probe& probe, int state) {
    const int step = death_fall == 1 ? 0 : fall_speed;
    const int fine = player.fine_y + step;
    const int top = shift_down(fine, 6);
    // While she is dying, the fall accelerates without limit and ignores the map.
    if (dying) {
        if (death_fall > 1) --death_fall;
        ++fall_speed;
        store_y(fine);
        return {0, top};
    }
    const int feet = top + 3;
    int sum = 0;
    if (feet >= 0) {
        for (int col : probe.col) sum += cell_hazard(col, feet);
    }
    // Hazard values are 1 for hurts and 2 for a pit, summed over the three probe columns. A sum of
    // 6 means a pit under every column and gives the pit death; for example, hurts + pit + pit = 5
    // only damages a protected heroine. When the level is done, no harm is dealt and she keeps
    // sinking.
    if (sum > 0) {
        if (state != STATE_LEVEL_DONE) {
            if (player_protected() && sum < 6) {
                if (player.invulnerable == 0) damage_player(2);
            } else if (sum == 6) {
                start_player_death(0, 1);
            } else {
                start_player_death(1, 0);
            }
        }
        store_y(fine);
        return {0, top};
    }
    const int row = feet < 0 ? 0 : feet;
    for (int col : probe.col) {
        if (cell_in_map(level, col, row) && map_class(level, 0, col, row) == TILE_ENTRANCE)
            return {enter_bonus_run(col, feet, fine), top};
    }
    bool supported = false;
    // Any probe column that is not open supports her.
    for (int col : probe.col) supported = supported || !cell_open(col, feet);
    if (!supported) {
        if (fall_speed == 0) {
            fall_speed = 1;
            player.frame = 7;
        } else if (fall_speed < FALL_SPEED_MAX) {
            ++fall_speed;
        }
        ledge_slip = 0;
        store_y(fine);
        return {0, top};
    }
    // She is supported by the probe columns but has no footing under the inner columns, which
    // overlap by 3 pixels or more. In that case she stands for LEDGE_SLIP_FRAMES frames and is
    // then pushed 2 pixels off the ledge. The push goes left when r is 2 or less and right
    // otherwise, and she starts falling.
    if (ledge_slip == 0) {
        const Probe inner = inner_columns(player.x);
        if (cell_open(inner.col[0], feet) && cell_open(inner.col[1], feet) &&
            cell_open(inner.col[2], feet)) {
            ledge_slip = 1;
            ledge_slip_timer = LEDGE_SLIP_FRAMES;
        }
    } else if (--ledge_slip_timer <= 0) {
        fall_speed = 1;
        store_x(player.fine_x + (((player.x + 4) & 7) <= 2 ? -16 : 16));
        ledge_slip = 0;
        player.frame = 7;
        powerup_flash = 6;
        store_y(fine);
        return {0, top};
    }
    land(probe, top, feet);
    return {0, top};
}

// Pressing in the facing direction accelerates by 4, or by 12 from a standstill in the air, and
// moves speed / 4 fine units: speed 20 moves 5. Pressing against a moving heroine keeps her going
// forward while braking, and she turns only once stopped. With no input she coasts and brakes. The
// speed is then clamped to 0..cap.
int walk_control(int bonus_stage, int state, int brake, int cap) {
    const int right = mirror_controls ? INPUT_LEFT : INPUT_RIGHT;
    const int left = mirror_controls ? INPUT_RIGHT : INPUT_LEFT;
    int push = 0;
    if ((input_held & right) != 0 ||
        (state == STATE_LEVEL_DONE && jump_velocity == 0 && !bonus_stage))
        push = 1;
    else if ((input_held & left) != 0)
        push = -1;
    const int facing_dir = player.facing == 0 ? 1 : -1;
    int move = 0;
    if (push != 0 && push == facing_dir) {
        const bool airborne = jump_velocity != 0 || fall_speed != 0;
        player.speed += (player.speed == 0 && airborne) ? 12 : 4;
        move = (player.speed >> 2) * push;
    } else if (push != 0 && player.speed > 0) {
        move = (player.speed >> 2) * facing_dir;
        player.speed -= brake;
    } else if (push != 0) {
        player.facing = push > 0 ? 0 : 1;
    } else {
        move = (player.speed >> 2) * facing_dir;
        if (player.speed > 0) player.speed -= brake;
    }
    if (move != 0) ledge_slip = 0;
    if (player.speed < 0) player.speed = 0;
    if (player.speed > cap) player.speed = cap;
    return move;
}

// Checks 3 rows, or 4 when extra_row is set; a column left of the map is never open.
bool rows_open(int col, int first_row, bool extra_row) {
    if (col < 0) return false;
    const int last = first_row + (extra_row ? 3 : 2);
    for (int row = first_row; row <= last; ++row) {
        if (!cell_open(col, row)) return false;
    }
    return true;
}

enum MoveOutcome { MOVE_GO_ON, MOVE_DIED, MOVE_PAST_END };

// Horizontal move against the wall probe; may retry at mid height while in the air.
MoveOutcome move_sideways(int move, int* top, int start_fine_y, int boss_stage, int state) {
    // nx + 32 is the body's left edge, x + 4, in fine units. The probe column is that edge's
    // column, or two columns to the right when move is zero or positive. Four rows are tested when
    // y is not cell-aligned.
    const int nx = player.fine_x + move;
    const int probe = shift_down(nx + 32, 6) + (move < 0 ? 0 : 2);
    const int rows = (player.y & 7) != 0 ? 4 : 3;
    bool any_hazard = false;
    bool all_open_or_hazard = true;
    bool all_open = true;
    for (int i = 0; i < rows; ++i) {
        const int h = cell_hazard(probe, *top + i);
        const bool o = probe >= 0 && cell_open(probe, *top + i);
        any_hazard = any_hazard || h != 0;
        all_open_or_hazard = all_open_or_hazard && (o || h != 0);
        all_open = all_open && o;
    }
    const bool past_right_end = probe * CELL_SIZE >= level.width_px;
    // A hazard with nothing solid in the way hurts her, but she still moves.
    if (any_hazard && all_open_or_hazard) {
        if (state != STATE_LEVEL_DONE) hit_hazard();
        store_x(nx);
        return dying ? MOVE_DIED : MOVE_GO_ON;
    }
    if (all_open && !(boss_stage && past_right_end)) {
        store_x(nx);
        return player.x >= level.width_px ? MOVE_PAST_END : MOVE_GO_ON;
    }
    const bool grounded = fall_speed == 0 && jump_velocity == 0;
    if (grounded || (boss_stage && past_right_end)) {
        player.speed = 0;
        return MOVE_GO_ON;
    }
    // In the air, the move is retried at the midpoint of the frame's start and end heights. For
    // example, 640 and 704 give s = 1344, row 10 against a top of 11 and y = 84, which tests 4
    // rows. top keeps the midpoint row even if the retry fails.
    const int s = player.fine_y + start_fine_y;
    const int m = shift_down(s, 7);
    if (m == *top) {
        player.speed = 0;
        return MOVE_GO_ON;
    }
    *top = m;
    if (rows_open(probe, m, (shift_down(s, 4) & 7) != 0)) {
        player.fine_y = shift_down(s, 1);
        player.y = shift_down(s, 4);
        store_x(nx);
        return player.x >= level.width_px ? MOVE_PAST_END : MOVE_GO_ON;
    }
    player.speed = 0;
    return MOVE_GO_ON;
}

// The walking animation runs only on the ground, cycling frames 1..6 every 6 frames; frame 0 is
// used when she stands still.
void animate_walk(int move) {
    if (fall_speed != 0 || jump_velocity != 0) return;
    if (move == 0) {
        player.frame = 0;
        player.anim_tick = 0;
        return;
    }
    if (++player.anim_tick < 6) return;
    player.anim_tick = 0;
    ++player.frame;
    if (player.frame >= 7) player.frame = 1;
}

// Covers the cells under her pixel box from player.x, 2 or 3 columns by 3 or 4 rows. It returns
// the first non-zero collect_tile result.
int pick_up_tiles(int top, int bonus_stage) {
    const int first_col = shift_down(player.x, 3);
    const int last_col = first_col + ((player.x & 7) != 0 ? 2 : 1);
    const int last_row = top + ((player.y & 7) != 0 ? 3 : 2);
    for (int col = first_col; col <= last_col; ++col) {
        for (int row = top; row <= last_row; ++row) {
            const int result = collect_tile(col, row, bonus_stage);
            if (result != 0) return result;
        }
    }
    return 0;
}

void follow_with_camera() {
    if (boss_index == RIVUDI) {
        // The camera follows the boss and is clamped to the map. Falling behind the camera, or the
        // boss reaching the map's right end, kills her; in the second case the tile at the last
        // ruby cell is also collected.
        camera_x = shift_down(boss.fine_x, 1);
        if (camera_x > level.width_px - SCREEN_W) camera_x = level.width_px - SCREEN_W;
        if (camera_x < 0) camera_x = 0;
        if (dying) return;
        if (player.x < camera_x) {
            start_player_death(0, 0);
        } else if (boss.x + boss.width >= level.width_px) {
            start_player_death(0, 0);
            flash_timer = 60;
            play_sound(SND_THUNDER6);
            collect_tile(last_ruby_col, last_ruby_row, 0);
        }
        return;
    }
    camera_x = camera_for(player.x);
}

// A jump starts only on the ground. While the button stays held, velocity is reset to JUMP_SPEED
// each frame until the hold reaches its maximum. Releasing early locks the jump and so shortens
// it. Dust and the sound come only on the first frame, and the sound at most once per 10 frames.
void start_jump() {
    if (dying || fall_speed != 0 || jump_locked != 0) return;
    const bool held = jump_button_held();
    if (held && jump_hold < JUMP_HOLD_MAX) ++jump_hold;
    if (jump_hold <= 0) return;
    jump_velocity = JUMP_SPEED;
    if (jump_hold == 1) {
        dust_x = player.x + 8;
        dust_y = player.y + 20;
        dust_timer = DUST_FRAMES;
        if (jump_sound_delay == 0) {
            play_sound(SND_JUMP);
            jump_sound_delay = JUMP_SOUND_DELAY;
        }
    }
    if (player.frame != 8) player.frame = 7;
    if (jump_hold == JUMP_HOLD_MAX || !held) jump_locked = 1;
}

// Steps 13 to 19: camera, time-out, jump start, fire, checkpoint.
int finish_frame(int bonus_stage, int state) {
    follow_with_camera();
    // A bonus stage's time-out returns at once, skipping the jump, fire and checkpoint steps.
    if (!dying && time_left <= 0 && state != STATE_LEVEL_DONE && state != STATE_GAME_OVER) {
        if (bonus_stage) return PLAYER_BONUS_TIMEOUT;
        start_player_death(0, 0);
    }
    if (jump_sound_delay > 0) --jump_sound_delay;
    start_jump();
    update_fire();
    // The checkpoint counts once her pixel x reaches the checkpoint column.
    if (!dying && level.checkpoint_col > 0 && player.x >= level.checkpoint_col * CELL_SIZE)
        checkpoint_reached = 1;
    return PLAYER_CONTINUE;
}

}  // namespace

// Rows above the map are harmless, and so are columns outside the working map. Any row below the
// map counts as a pit, so falling off the bottom is a pit death.
int cell_hazard(int col, int row) {
    if (row < 0) return HAZARD_NONE;
    if (!column_in_map(col)) return HAZARD_NONE;
    if (row >= MAP_ROWS) return HAZARD_PIT;
    return hazard_at(col, row);
}

// The left of column 0 is a wall, while cells below the map or past its right end are open. Rows
// above the map are read as row 0. A cell blocks when either plane holds a class that is not
// passable.
bool cell_blocks(int col, int row) {
    if (col < 0) return true;
    if (row >= MAP_ROWS || col * CELL_SIZE >= level.width_px) return false;
    if (row < 0) row = 0;
    return !is_passable_class(map_class(level, 0, col, row)) ||
           !is_passable_class(map_class(level, 1, col, row));
}

// Hidden tiles in plane 0 block a head bump through cell_blocks but count as open for walking and
// standing.
bool cell_open(int col, int row) {
    if (!cell_blocks(col, row)) return true;
    if (row < 0) row = 0;
    return cell_in_map(level, col, row) && map_class(level, 0, col, row) == TILE_HIDDEN;
}

int update_player(int bonus_stage, int boss_stage, int state) {
    // The fine_y at frame start feeds the mid-height retry of move_sideways.
    const int start_fine_y = player.fine_y;

    if (hurt_bounce != 0 && --hurt_bounce == 0) start_hurt_bounce(0);
    if (state >= STATE_LEVEL_DONE && player.x >= level.width_px) return PLAYER_CONTINUE;

    const Probe probe = probe_columns(player.x);
    int top = 0;
    if (jump_velocity != 0) {
        const Rise r = rise(probe, bonus_stage, state);
        if (r.result != 0) return r.result;
        top = r.top;
    } else {
        const Fall f = fall(probe, state);
        if (f.result != 0) return f.result;
        top = f.top;
    }

    const bool weather = !bonus_stage && weather_count > 0;
    int brake = 4;
    // Weather lowers the ground brake to 1 or 2 and sets its own speed cap.
    if (jump_velocity == 0 && weather) brake = weather_kind == 0 ? 1 : 2;
    const int cap = weather ? (weather_kind == 0 ? 40 : 44) : WALK_SPEED_MAX;

    // A finished bonus or boss stage still applies vertical motion but no walking.
    if (state == STATE_LEVEL_DONE && (bonus_stage || boss_stage)) return PLAYER_CONTINUE;
    if (dying) return finish_frame(bonus_stage, state);

    const int move = walk_control(bonus_stage, state, brake, cap);
    const MoveOutcome outcome = move_sideways(move, &top, start_fine_y, boss_stage, state);
    if (outcome == MOVE_PAST_END) return PLAYER_FINISHED;
    if (outcome == MOVE_DIED) return finish_frame(bonus_stage, state);

    animate_walk(move);
    const int picked = pick_up_tiles(top, bonus_stage);
    if (picked != 0) return picked;
    if (dying) return finish_frame(bonus_stage, state);

    // While she is invulnerable and rising, enemy and boss contacts are skipped; power-ups are
    // still taken.
    const bool rising_invulnerable = player.invulnerable != 0 && jump_velocity != 0;
    if (!rising_invulnerable && !bonus_stage && state != STATE_WORLD_INTRO &&
        state != STATE_GET_READY) {
        touch_enemies(state);
        if (boss_stage && !dying) {
            const int result = touch_boss(state);
            if (result != 0) return result;
        }
        if (dying) return finish_frame(bonus_stage, state);
    }
    take_powerups();
    return finish_frame(bonus_stage, state);
}
