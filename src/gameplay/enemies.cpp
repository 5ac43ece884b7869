// The level's enemies.
#include "gameplay/enemies.h"

#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/units.h"
#include "platform/sprite_tables.h"
#include "platform/tile_tables.h"

std::array<Enemy, MAX_ENEMIES> enemies{};

int enemy_arc_height(const Enemy& enemy) {
    if (enemy.jump_phase < 0 || enemy.jump_phase >= BOUNCE_ARC_LENGTH) return 0;
    return bounce_arc[enemy.jump_phase];
}

int enemy_height(int kind) {
    if (kind < 0) kind = -kind;
    if (kind >= ENEMY_KIND_COUNT) return 0;
    return enemy_heights[kind];
}

namespace {

constexpr int CRUMBLE_CODE = 320;
constexpr int HOP_WAIT = 128;
constexpr int HOP_PHASES = 64;
constexpr int HOP_HEIGHT = 56;
constexpr int FALL_STEP = 2;
constexpr int SKIP_Y = 239;
constexpr int TALL_BODY = 16;

bool fixed_kind(int kind) {
    return kind == 7 || kind == 10;
}

bool flying_kind(int kind) {
    return kind == 5 || kind == 9;
}

// A cell that is not free in one of the planes: a wall ahead, or a footing below. A row above
// the map reads row 0.
bool enemy_cell_blocks(int col, int row) {
    return cell_stops_items(col, row < 0 ? 0 : row);
}

// Whether the working map holds up a walking enemy at the cell; nothing does outside the map.
bool enemy_footing_at(int col, int row) {
    if (row >= MAP_ROWS || col < 0 || col >= map_columns(level)) return false;
    return enemy_cell_blocks(col, row);
}

// A body row the enemy may not enter at the lead column: below the map or a pit or hazard.
bool body_row_refused(int lead, int row) {
    if (row < 0 || lead < 0) return false;
    return row >= MAP_ROWS || pit_or_hazard_at(lead, row);
}

bool should_turn(const Enemy& e, int lead, int top_row, int bottom_row, int height) {
    if (lead * CELL_SIZE >= level.width_px) return true;
    if (body_row_refused(lead, top_row)) return true;
    if (body_row_refused(lead, top_row + 1)) return true;
    const int r3 = top_row + (height > TALL_BODY ? 2 : 1);
    if (lead < 0) return true;
    if (r3 >= 0 && (r3 >= MAP_ROWS || pit_or_hazard_at(lead, r3))) return true;
    for (int row : {top_row, top_row + 1, r3}) {
        if (row < MAP_ROWS && enemy_cell_blocks(lead, row)) return true;
    }
    if (flying_kind(e.kind) || e.jump_phase != 0) return false;
    if (bottom_row >= MAP_ROWS) return true;
    if (!enemy_footing_at(lead, bottom_row)) return true;
    if (pit_or_hazard_at(lead, bottom_row)) return true;
    return map_tile(level, 0, lead, bottom_row) >= CRUMBLE_CODE;
}

bool supported(int m, int bottom) {
    if ((bottom & 7) != 0) return false;
    if (m - 1 < 0) return true;
    const int row = shift_down(bottom, 3);
    return enemy_footing_at(m - 1, row) || enemy_footing_at(m, row);
}

void finish_hop(Enemy& e, int slot) {
    if (e.jump_phase == 0) return;
    e.jump_phase = (e.jump_phase + 1) & (HOP_PHASES - 1);
    if (e.jump_phase != 0) return;
    e.y = (e.y - HOP_HEIGHT) & ~1;
    const bool odd = (slot & 1) != 0;
    if (e.direction > 0)
        e.direction = odd ? 2 : 1;
    else
        e.direction = odd ? -1 : -2;
}

void step_enemy(Enemy& e, int slot) {
    if (e.y > SKIP_Y || e.kind == 0 || fixed_kind(e.kind)) return;
    const int nx = e.parked ? e.x : e.x + e.direction;
    const bool lead_left = !e.parked && e.direction < 0;
    const int turn_step = e.parked ? 0 : e.direction;
    const int lead = shift_down(nx, 3) + (lead_left ? 0 : 3);
    const int m = shift_down(nx + 12, 3);

    const int phase = e.jump_phase >= 0 && e.jump_phase < HOP_WAIT ? e.jump_phase : 0;
    const int top = e.y - bounce_arc[phase];
    const int height = enemy_height(e.kind);
    const int bottom = top + height;
    const int top_row = shift_down(top, 3);
    const int bottom_row = shift_down(bottom, 3);

    if (!flying_kind(e.kind) && e.jump_phase == 0 && !supported(m, bottom)) {
        e.y += FALL_STEP;
        if (e.parked) {
            e.parked = 0;
            e.direction = 1;
        }
        // Lost below the map: from here on the slot is skipped, so it must not stay a live enemy
        // that shots could still hit (an even-height walker stops at exactly y 240).
        if (e.y > SKIP_Y && e.kind > 0) e.kind = -e.kind;
        return;
    }
    if (e.kind < 0) return;
    if (e.jump_phase > HOP_WAIT) {
        --e.jump_phase;
        if (e.jump_phase != HOP_WAIT) return;
        e.jump_phase = 1;
    }
    if (should_turn(e, lead, top_row, bottom_row, height))
        e.direction = -turn_step;
    else
        e.x = nx;
    finish_hop(e, slot);
}

}  // namespace

void update_enemies() {
    for (int slot = 0; slot < MAX_ENEMIES; ++slot) step_enemy(enemies[slot], slot);
}

void advance_enemy_bob() {
    for (Enemy& e : enemies) {
        if (fixed_kind(e.kind)) e.jump_phase = (e.jump_phase + 1) & (BOUNCE_ARC_LENGTH - 1);
    }
}
