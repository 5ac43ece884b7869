// The heroine's shots: bouncing and homing, against the map, the enemies and the boss.
#include "gameplay/shots.h"

#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/units.h"
#include "platform/trig_tables.h"

std::array<Shot, MAX_PLAYER_SHOTS> player_shots{};
int player_shot_count = 0;
int shot_cooldown = 0;

namespace {

constexpr int FINE_BITS = 10;              // 1/1024 pixel
constexpr int CELL_BITS = FINE_BITS + 3;   // fine units of one 8-pixel cell
constexpr int HOP_LOW = -16;               // a small hop after a wall
constexpr int HOP_HIGH = -32;              // a full bounce
constexpr int FALL_RAMP = 128;             // frames over which the fall speeds up
constexpr int FULL_FALL = 2 << FINE_BITS;  // 2 pixels per frame
constexpr int STEER_STEP = 4;
constexpr int ARMOURED_KIND = 2;
constexpr int SHOT_SIZE = 8;
constexpr int LEFT = 256;
// Shots this far outside the map have left play for good.
constexpr int LOST_BELOW_Y = 480;
constexpr int LOST_MARGIN_X = 64;

// Turn of a homing shot by quadrant of the target (right-below, right-level-or-above,
// left-below, left-level-or-above) and the octant of its direction.
constexpr int STEER_TABLE[4][8] = {
    {+1, -1, -1, -1, -1, +1, +1, +1},
    {-1, -1, -1, +1, +1, +1, +1, -1},
    {+1, +1, +1, -1, -1, -1, -1, +1},
    {-1, +1, +1, +1, +1, -1, -1, -1},
};

int sine(int angle) {
    return sine_table[angle & 511];
}
int cosine(int angle) {
    return cosine_table[angle & 511];
}

int pixel(int fine) {
    return shift_down(fine, FINE_BITS);
}
int cell(int fine) {
    return shift_down(fine, CELL_BITS);
}

// Horizontal again, keeping its left or right sense.
int level_off(int direction) {
    return direction >= 129 && direction <= 383 ? LEFT : 0;
}

bool beyond_right_end(int col) {
    return col * CELL_SIZE >= level.width_px;
}

// Lowest row the 8x8 shot touches.
int lowest_row(const Shot& s) {
    return cell(s.fine_y) + ((pixel(s.fine_y) & 7) != 0 ? 1 : 0);
}

void become_bouncing(Shot& s, int timer) {
    s.kind = SHOT_BOUNCING;
    s.target = timer;
    s.direction = level_off(s.direction);
}

void steer(Shot& s, int quadrant) {
    s.direction =
        (s.direction + STEER_STEP * STEER_TABLE[quadrant][(s.direction & 511) >> 6]) & 511;
}

void home_in(Shot& s, const Enemy& target) {
    const int ex = target.x + 12;
    const int ey = target.y + 6;
    const int sx = pixel(s.fine_x);
    const int sy = pixel(s.fine_y);
    const bool level_with = sy - 8 < ey && ey < sy + 8;
    // Level with the target, a shot turns towards it by the side its own heading lies on, and
    // one fixed way when it heads straight away (half a turn off): choosing the side by where
    // the target is, or across the wrap at 0, would flip it between two headings for good.
    if (level_with && ex > sx) {
        if (s.direction >= 1 && s.direction <= 63)
            s.direction -= 1;
        else if (s.direction >= 448)
            s.direction = (s.direction + 1) & 511;
        else if (s.direction != 0)
            steer(s, s.direction <= LEFT ? 0 : 1);
    } else if (level_with) {
        if (s.direction != LEFT) {
            const bool below_left = s.direction >= 1 && s.direction < LEFT;
            s.direction = (s.direction + (below_left ? 1 : -1)) & 511;
        }
    } else {
        const int quadrant = ex > sx ? (ey > sy ? 0 : 1) : (ey > sy ? 2 : 3);
        steer(s, quadrant);
    }
    s.fine_y += 2 * sine(s.direction);
}

void move_vertically(Shot& s) {
    if (s.kind == SHOT_HOMING) {
        const int slot = s.target;
        if (slot < 0 || slot >= MAX_ENEMIES || enemies[slot].kind < 0) {
            // The target was knocked out by something else: on as a plain bouncing shot.
            become_bouncing(s, HOP_HIGH);
            s.fine_y += 2 * sine(s.direction);
            return;
        }
        home_in(s, enemies[slot]);
        return;
    }
    int& t = s.target;
    if (t > 0) {
        --t;
        s.fine_y += 2 * sine(FALL_RAMP - t);
    } else if (t < 0) {
        s.fine_y += 2 * sine(512 + t);
        if (++t == 0) t = FALL_RAMP;
    } else {
        s.fine_y += FULL_FALL;
    }
}

bool falling(const Shot& s) {
    return s.kind != SHOT_HOMING && s.target >= 0;
}

void test_ground(Shot& s) {
    if (!(s.kind == SHOT_HOMING || (s.kind == SHOT_BOUNCING && s.target >= 0))) return;
    const int col = cell(s.fine_x);
    const int row = lowest_row(s);
    bool blocks = false;
    if (col < 0)
        blocks = true;
    else if (row <= MAP_ROWS - 1 && !beyond_right_end(col))
        blocks = cell_stops_items(col, row < 0 ? 0 : row);
    if (!blocks) return;
    --s.kind;
    s.target = HOP_HIGH;
    if (s.kind == SHOT_BOUNCING) s.direction = level_off(s.direction);
}

// Returns false when the shot ended at the wall.
bool test_walls(Shot& s) {
    const int ahead = cell(s.fine_x) + (cosine(s.direction) >= 0 ? 1 : 0);
    const int top = cell(s.fine_y);
    bool wall = ahead < 0;
    bool low_wall = false;
    if (!wall && top <= MAP_ROWS - 1 && !beyond_right_end(ahead))
        wall = cell_stops_items(ahead, top < 0 ? 0 : top);
    if (!wall && falling(s)) {
        const int row = lowest_row(s);
        if (row <= MAP_ROWS - 1 && !beyond_right_end(ahead))
            low_wall = cell_stops_items(ahead, row < 0 ? 0 : row);
    }
    if (!wall && !low_wall) return true;
    if (s.kind == SHOT_HOMING && !low_wall) {
        become_bouncing(s, HOP_LOW);
    } else if (s.kind >= SHOT_BOUNCING) {
        s.kind = SHOT_LAST_BOUNCE;
        s.direction = s.direction == 0 ? LEFT : 0;
    } else {
        spawn_impact(pixel(s.fine_x), pixel(s.fine_y));
        return false;
    }
    return true;
}

// Returns false when the shot ended in an enemy.
bool test_enemies(Shot& s) {
    const int px = pixel(s.fine_x);
    const int py = pixel(s.fine_y);
    for (int slot = 0; slot < MAX_ENEMIES; ++slot) {
        Enemy& e = enemies[slot];
        if (e.kind <= 0 || e.jump_phase >= 128) continue;
        const int top = e.y - enemy_arc_height(e);
        if (px + SHOT_SIZE < e.x || px > e.x + 24 || py + SHOT_SIZE < top ||
            py > top + enemy_height(e.kind) - 1)
            continue;
        if (e.kind == ARMOURED_KIND) {
            s.target = HOP_HIGH;
            if (s.kind > SHOT_LAST_BOUNCE) --s.kind;
            return true;
        }
        if (e.kind == 7 || e.kind == 10) continue;
        if (e.kind == 8) {
            e.kind = 3;
            return false;
        }
        defeat_enemy(slot);
        return false;
    }
    return true;
}

// Returns false when the shot ended on the boss.
bool test_boss(const Shot& s) {
    if (boss.hit_points <= 0) return true;
    const int cx = pixel(s.fine_x) + 4;
    const int cy = pixel(s.fine_y) + 4;
    if (cx < boss.x || cx >= boss.x + boss.width || cy < boss.y || cy >= boss.y + boss.height)
        return true;
    int v = boss_mask_at(cx, cy, 0);
    if (v == 0 && boss_index == VAZEDOR && boss.state == POSE_FAR_ACTION && boss.state_time >= 2 &&
        boss.flash <= 0)
        v = boss_mask_at(cx, cy, 1);
    if (v == 0) return true;
    if (v != 1 && (boss_index != ZIDEDA || boss_substate == HOPPERS_NONE)) damage_boss(v);
    spawn_impact(cx, cy);
    return false;
}

// Far below the map, or well past either end of it: nothing there can stop the shot any more.
bool left_the_map(const Shot& s) {
    const int px = pixel(s.fine_x);
    return pixel(s.fine_y) > LOST_BELOW_Y || px < -LOST_MARGIN_X ||
           px > level.width_px + LOST_MARGIN_X;
}

bool move_shot(Shot& s, int boss_stage) {
    move_vertically(s);
    test_ground(s);
    s.fine_x += 2 * cosine(s.direction);
    if (!test_walls(s)) return false;
    if (!test_enemies(s)) return false;
    if (boss_stage && !test_boss(s)) return false;
    return !left_the_map(s);
}

}  // namespace

void update_player_shots(int boss_stage) {
    int kept = 0;
    const int count = player_shot_count > MAX_PLAYER_SHOTS ? MAX_PLAYER_SHOTS : player_shot_count;
    for (int i = 0; i < count; ++i) {
        Shot s = player_shots[i];
        if (move_shot(s, boss_stage)) player_shots[kept++] = s;
    }
    player_shot_count = kept;
}
