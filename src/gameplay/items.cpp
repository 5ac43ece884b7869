// Power-up items hidden in bonus blocks, and the rocks of boss 4's arena.
#include "gameplay/items.h"

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/units.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"

// An item with a negative state is inactive. Items with state 0 or more move and block further
// releases.
std::array<PowerUpItem, MAX_POWERUP_ITEMS> powerup_items{};
RockList falling_rocks{};

namespace {

// A rock whose y passes this line breaks into debris.
constexpr int ROCK_FLOOR = 183;
constexpr int ROCK_STEP = 2;
constexpr int ROCK_SPREAD = 320;
constexpr int ROCK_OFFSET = 24;
constexpr int ROCK_GAP = 18;
constexpr int ROCKS_PER_DROP = 4;
constexpr int ITEM_FALL_STEP = 2;

// The item's footing is checked in two columns when it is aligned to a cell and in three when it
// straddles cells. For example, nx 20 checks columns 2 to 4. A column left of the map counts as
// support.
bool item_supported(int nx, int row_below) {
    const int first = shift_down(nx, 3);
    const int last = first + ((nx & 7) != 0 ? 2 : 1);
    for (int col = first; col <= last; ++col) {
        if (col < 0 || cell_stops_items(col, row_below)) return true;
    }
    return false;
}

bool item_turns(const PowerUpItem& item, int nx, int row_below) {
    // The column ahead is on the item's right side when it moves right and on its left side when
    // it moves left. Walls in either of its two rows make it turn. Below the map, or at a pit or
    // hazard, it also turns, but never for a column outside the map.
    const int ahead = shift_down(nx, 3) + (item.dx >= 0 ? 3 : 0);
    if (ahead < 0) return true;
    const int row = shift_down(item.y, 3);
    if (cell_stops_items(ahead, row) || cell_stops_items(ahead, row + 1)) return true;
    if (row_below < 0 || !column_in_map(ahead)) return false;
    if (row_below >= MAP_ROWS) return true;
    return pit_or_hazard_at(ahead, row_below);
}

void step_item(PowerUpItem& item) {
    if (item.y >= ITEM_LOST_Y) return;  // fell out of the map: it stays out, far below
    // An item between cells keeps falling. Because the fall step is 2, an even y reaches the next
    // multiple of 8.
    if ((item.y & 7) != 0) {
        item.y += ITEM_FALL_STEP;
        return;
    }
    const int nx = item.x + item.dx;
    const int row_below = shift_down(item.y, 3) + 2;
    if (!item_supported(nx, row_below)) {
        item.y += ITEM_FALL_STEP;
        return;
    }
    if (item_turns(item, nx, row_below))
        item.dx = -item.dx;
    else
        item.x = nx;
}

bool rock_touches_heroine(int x, int y) {
    // The rock's box, x+4..x+20 and y+4..y+12, is tested for overlap against the heroine's box,
    // x+4..x+20 and y..y+24.
    return x + 20 >= player.x + 4 && x + 4 <= player.x + 20 && y + 12 >= player.y &&
           y + 4 <= player.y + 24;
}

}  // namespace

bool cell_stops_items(int col, int row) {
    // A cell outside the map never blocks. Inside the map, it blocks when either plane holds a
    // class that is not passable.
    if (!cell_in_map(level, col, row)) return false;
    return !is_passable_class(map_class(level, 0, col, row)) ||
           !is_passable_class(map_class(level, 1, col, row));
}

int choose_released_item(int cell) {
    // While any item is live, nothing is released. Otherwise the first item registered for the
    // cell is chosen.
    for (const PowerUpItem& item : powerup_items) {
        if (item.state >= 0) return -1;
    }
    for (int i = 0; i < MAX_POWERUP_ITEMS; ++i) {
        if (powerup_items[i].cell == cell) return i;
    }
    return -1;
}

void release_powerup_item(int item, int col, int row) {
    if (item < 0 || item >= MAX_POWERUP_ITEMS) return;
    int top = row;
    // The item rises above the block, past any blocking cells, and the scan stops at row 0. For
    // example, if rows 4 and 3 block above row 5, top becomes 2 and the item appears one cell
    // above it.
    if (row <= 0) {
        top = row;
    } else if (col < 0) {
        top = 0;
    } else if (col * CELL_SIZE >= level.width_px) {
        top = row - 1;
    } else {
        top = row - 1;
        while (top > 0 && cell_stops_items(col, top)) --top;
    }
    PowerUpItem& released = powerup_items[item];
    released.x = CELL_SIZE * col;
    released.y = CELL_SIZE * top - CELL_SIZE;
    // The item moves right in the RIVUDI fight or when time_left is odd, and left otherwise.
    released.dx = (boss_index == RIVUDI || time_left % 2 != 0) ? 1 : -1;
    released.state = 0;
    released.kind = next_powerup_kind;
}

void update_powerup_items() {
    for (PowerUpItem& item : powerup_items) {
        if (item.state >= 0) step_item(item);
    }
}

void spawn_falling_rocks() {
    for (int i = 0; i < ROCKS_PER_DROP; ++i) {
        // Each drop adds up to four rocks and stops at capacity. Their x lies in -24..295, and
        // their starting y of 0, -18, -36 and -54 makes them land one after another.
        if (falling_rocks.count >= ROCK_CAPACITY) return;
        const int n = falling_rocks.count++;
        falling_rocks.x[n] =
            static_cast<int>(static_cast<unsigned>(game_rand()) % ROCK_SPREAD) - ROCK_OFFSET;
        falling_rocks.y[n] = -ROCK_GAP * i;
    }
}

void update_falling_rocks() {
    int kept = 0;
    for (int i = 0; i < falling_rocks.count; ++i) {
        const int x = falling_rocks.x[i];
        const int y = falling_rocks.y[i] + ROCK_STEP;
        // A landed rock smashes into debris with a sound and is removed from the list.
        if (y > ROCK_FLOOR) {
            spawn_brick_debris(x, y);
            play_sound(SND_SMASH);
            continue;
        }
        falling_rocks.x[kept] = x;
        falling_rocks.y[kept] = y;
        ++kept;
    }
    falling_rocks.count = kept;
    // There is no contact check while the heroine is already dying.
    if (dying) return;
    for (int i = 0; i < falling_rocks.count; ++i) {
        if (!rock_touches_heroine(falling_rocks.x[i], falling_rocks.y[i])) continue;
        // Only the first rock that touches her counts in each update. A protected heroine takes 2
        // damage unless she is invulnerable, and any other heroine dies.
        if (player_protected()) {
            if (player.invulnerable == 0) damage_player(2);
        } else {
            start_player_death(0, 0);
        }
        return;
    }
}
