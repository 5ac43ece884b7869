// Power-up items hidden in bonus blocks.
#pragma once
#include <array>
#include <cstdint>

constexpr int MAX_POWERUP_ITEMS = 6;
constexpr int ROCK_CAPACITY = 32;
constexpr int ITEM_LOST_Y = 4096;  // an item that fell out of the map rests this far down

enum PowerUpKind {
    POWERUP_FORM = 0,  // powered form, or the shield when already powered
    POWERUP_WEAPON1 = 1,
    POWERUP_WEAPON2 = 2,
    POWERUP_WEAPON3 = 3,
    POWERUP_TIME = 4,
    POWERUP_LIFE = 5,
};

struct PowerUpItem {
    int32_t cell;  // bonus-block cell that hides it, or NO_ITEM_CELL
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t state;  // -1 hidden or taken; 0..3 released
    int32_t kind;
};

// Rocks falling in boss 4's arena: top-left corners in level pixels.
struct RockList {
    int32_t count;
    std::array<int32_t, ROCK_CAPACITY> x, y;
};

extern std::array<PowerUpItem, MAX_POWERUP_ITEMS> powerup_items;
extern RockList falling_rocks;

// Whether a map cell stops an item or a shot: a code of a solid-like class in either plane. Cells
// outside the map (left of it, right of it, above row 0 or below row 29) stop nothing; each mover
// decides for itself what the map's edges mean.
bool cell_stops_items(int col, int row);

// The item a bump of the bonus-block cell releases: -1 while any item is out or when the cell
// hides none.
int choose_released_item(int cell);
// Puts the item on top of the bonus block bumped at (col, row) and sets it walking.
void release_powerup_item(int item, int col, int row);
// One step of every released item (every second frame of play).
void update_powerup_items();

// The four rocks of one drop from the top of the arena.
void spawn_falling_rocks();
// Moves the rocks, bursts those that reach the floor and hurts the heroine under one.
void update_falling_rocks();
