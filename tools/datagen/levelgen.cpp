// The level builder. A stage is grown from left to right: the ground line is a row per
// column, and a small grammar appends segments (flat runs, steps, pits, pools, hazard strips,
// platform crossings, stairs) and dresses flat runs with objects (brick and bonus-block rows,
// ruby lines, bushes, enemy groups, hidden entrances, warp blocks). How wide the pits are, how
// high the steps, and how many enemies wait on a run grow with the stage's place in the game.
#include "levelgen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// clang-format off
const WorldMaterials world_materials[8] = {
    // ground top, ground fill, step blocks, platform, hazard strip, pools, bushes,
    // enemy types, flavour (extra weight of pits, steps, hazards, pools, platforms, stairs)
    // World 1: the mountains.
    {{161, 162, 163}, {201, 202, 203}, {170, 171}, 24, 106, true, true,
     {ENEMY_WALKER, ENEMY_CRAWLER, ENEMY_BRUTE, ENEMY_FLYER},            {0, 1, 0, 0, 0, 1}},
    // World 2: snow (rams, ice piranhas, bats, armadillos).
    {{164, 165, 166}, {204, 205, 206}, {172, 173}, 27, 106, true, true,
     {ENEMY_WALKER, ENEMY_BOBBER, ENEMY_FLYER, ENEMY_ARMOURED},          {0, 0, 0, 0, 2, 0}},
    // World 3: the cave, also the bonus levels (beetles, slugs, bats, fireballs).
    {{161, 162, 163}, {208, 209, 210}, {170, 171}, 30, 106, true, true,
     {ENEMY_WALKER, ENEMY_CRAWLER, ENEMY_FLYER, ENEMY_BOBBER},           {0, 0, 1, 0, 0, 2}},
    // World 4: the lava wasteland (beetles, wasps, armadillos, fireballs).
    {{164, 165, 166}, {211, 212, 213}, {172, 173}, 24, 106, true, true,
     {ENEMY_WALKER, ENEMY_FLYER, ENEMY_ARMOURED, ENEMY_BOBBER},          {0, 0, 2, 2, 0, 0}},
    // World 5: the desert (snails, armadillos, wasps).
    {{167, 168, 169}, {201, 202, 203}, {170, 171}, 27, 106, true, true,
     {ENEMY_CRAWLER, ENEMY_ARMOURED, ENEMY_FLYER, ENEMY_FAST_FLYER},     {2, 1, 0, 0, 0, 0}},
    // World 6: the savannah lowlands (stilt birds, cacti, wasps).
    {{167, 168, 169}, {204, 205, 206}, {172, 173}, 30, 106, true, true,
     {ENEMY_BRUTE, ENEMY_SPIKY, ENEMY_FLYER, ENEMY_FAST_FLYER},          {0, 0, 0, 3, 1, 0}},
    // World 7: the swamp (armadillos, slugs, piranhas, bats).
    {{161, 162, 163}, {208, 209, 210}, {170, 171}, 24, 106, true, false,
     {ENEMY_ARMOURED, ENEMY_CRAWLER, ENEMY_BOBBER, ENEMY_FAST_FLYER},    {1, 0, 2, 0, 1, 0}},
    // The test level.
    {{161, 162, 163}, {201, 202, 203}, {170, 171}, 24, 106, true, false,
     {ENEMY_WALKER, ENEMY_CRAWLER, ENEMY_FLYER, ENEMY_BRUTE},            {0, 0, 0, 0, 0, 0}},
};
// clang-format on

namespace {

// Highest and lowest ground rows; the ground never leaves this band.
constexpr int GROUND_TOP = 16;
constexpr int GROUND_BOTTOM = 26;
constexpr int NO_GROUND = LEV_ROWS;  // ground row of a pit column
constexpr int MIN_RUBIES = 6;        // rubies a stage holds at least, when it has the room
// A pit is wider than the heroine, so she can never stand over one on its two rims.
constexpr int MIN_PIT = 3;
// Enemies start at least this many cells (24 pixels) apart across or down.
constexpr int ENEMY_SPACING = 3;
// The exit doorway: as wide as the heroine and a row taller, in a cliff she cannot jump.
constexpr int DOOR_WIDTH = 3;
constexpr int DOOR_HEIGHT = 4;
constexpr int CLIFF_HEIGHT = 12;

// Fixed-seed linear congruential generator; the high bits are the better ones.
struct Rng {
    uint32_t state;
};

uint32_t next_random(Rng& rng) {
    rng.state = rng.state * 1664525u + 1013904223u;
    return rng.state >> 8;
}

int random_between(Rng& rng, int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next_random(rng) % static_cast<uint32_t>(hi - lo + 1));
}

bool random_chance(Rng& rng, int percent) {
    return static_cast<int>(next_random(rng) % 100) < percent;
}

struct EnemyRecord {
    uint8_t type;
    int x, y;
};

// How a stage plays: filled in from its place in the game.
struct StageRules {
    int cols;
    int max_gap;        // widest pit or pool (columns)
    int max_rise;       // highest step up (rows)
    int enemy_percent;  // chance that a long flat run holds an enemy group
    int max_group;      // enemies in one group
    int runway;         // flat columns at least between two obstacles
    int enemy_kinds;    // how many of the world's enemy types appear (1..4)
    int hazard_weight, pool_weight, platform_weight, stairs_weight, gap_weight, step_weight;
    int min_blocks;  // bonus blocks the stage holds at least
    int entrances;   // hidden bonus entrances
    bool warp;       // one hidden warp block
    bool checkpoint;
    bool bonus;  // a bonus level: rubies everywhere, no enemies
};

struct Level {
    int cols = 0;
    int tileset = 0;
    uint8_t cell[LEV_MAX_COLS][LEV_ROWS] = {};
    int ground[LEV_MAX_COLS] = {};  // standing row of each column, NO_GROUND over pits
    bool pit[LEV_MAX_COLS] = {};    // open to the bottom of the map
    std::vector<EnemyRecord> enemies;
    const WorldMaterials* mat = nullptr;
    Rng rng{1};
    int blocks = 0;
    int rubies = 0;
};

void fail(const char* what) {
    std::fprintf(stderr, "datagen: level builder: %s\n", what);
    std::abort();
}

void put(Level& lv, int c, int r, uint8_t code) {
    if (c < 0 || c >= lv.cols || r < 0 || r >= LEV_ROWS) fail("cell outside the map");
    lv.cell[c][r] = code;
}

bool air_free(const Level& lv, int c0, int c1, int r0, int r1) {
    for (int c = std::max(c0, 0); c <= c1 && c < lv.cols; c++)
        for (int r = std::max(r0, 0); r <= r1 && r < LEV_ROWS; r++)
            if (lv.cell[c][r] != 0) return false;
    return true;
}

// One ground column standing on row g: a surface cell and the body down to the bottom.
void ground_column(Level& lv, int c, int g) {
    lv.ground[c] = g;
    put(lv, c, g, lv.mat->top[c % 3]);
    for (int r = g + 1; r < LEV_ROWS; r++) put(lv, c, r, lv.mat->fill[(c + r) % 3]);
}

// A ground column raised to row top by stacked blocks over the ground at row base.
void raised_column(Level& lv, int c, int top, int base) {
    ground_column(lv, c, base);
    for (int r = top; r < base; r++) put(lv, c, r, lv.mat->step[(r - top) % 2]);
    lv.ground[c] = top;
}

void pit_column(Level& lv, int c) {
    lv.ground[c] = NO_GROUND;
    lv.pit[c] = true;
}

void pool_column(Level& lv, int c, int surface, uint8_t surface_code) {
    lv.ground[c] = NO_GROUND;
    put(lv, c, surface, surface_code);
    for (int r = surface + 1; r < LEV_ROWS; r++) put(lv, c, r, CODE_LIQUID);
}

void put_ruby(Level& lv, int c, int r) {
    lv.rubies++;
    put(lv, c, r, CODE_RUBY);
    put(lv, c + 1, r, CODE_RUBY + 1);
    put(lv, c, r + 1, CODE_RUBY + 40);
    put(lv, c + 1, r + 1, CODE_RUBY + 41);
}

void put_bonus_block(Level& lv, int c, int r) {
    for (int i = 0; i < 3; i++) {
        put(lv, c + i, r, CODE_BONUS_BLOCK + i);
        put(lv, c + i, r + 1, CODE_BONUS_BLOCK + 40 + i);
    }
    lv.blocks++;
}

void put_brick(Level& lv, int c, int r) {
    for (int i = 0; i < 3; i++) {
        put(lv, c + i, r, CODE_BRICK + i);
        put(lv, c + i, r + 1, CODE_BRICK + i);
    }
}

void put_platform(Level& lv, int c, int r) {
    for (int i = 0; i < 3; i++) put(lv, c + i, r, lv.mat->platform + i);
}

// Places an enemy unless its 24-pixel start box would touch another's (on screen the two
// would merge into one shape). A level whose enemy slots are all taken says so.
bool put_enemy(Level& lv, uint8_t type, int x, int y) {
    for (const EnemyRecord& e : lv.enemies)
        if (std::abs(e.x - x) < ENEMY_SPACING && std::abs(e.y - y) < ENEMY_SPACING) return false;
    if (static_cast<int>(lv.enemies.size()) >= LEV_ENEMY_SLOTS) {
        std::fprintf(stderr,
                     "datagen: level builder: all %d enemy slots taken, none at column %d\n",
                     LEV_ENEMY_SLOTS, x);
        return false;
    }
    lv.enemies.push_back({type, x, y});
    return true;
}

// ---- Dressing a flat run of ground (columns a..b, all standing on row g) -------------------

// A row of bricks and bonus blocks four rows over the heroine's head, bumpable from below.
void dress_block_row(Level& lv, const StageRules& rules, int a, int b, int g) {
    // The run's last columns stay open overhead: the jump at whatever follows needs its height.
    int pieces = std::min((b - a - 7) / 3, 1 + random_between(lv.rng, 0, 3));
    if (pieces < 1) return;
    int c = a + 1;
    int r = g - 6;
    if (!air_free(lv, c, c + 3 * pieces - 1, r - 3, g - 1)) return;
    for (int i = 0; i < pieces; i++, c += 3) {
        bool block =
            lv.blocks < rules.min_blocks ? !random_chance(lv.rng, 25) : random_chance(lv.rng, 40);
        if (block)
            put_bonus_block(lv, c, r);
        else
            put_brick(lv, c, r);
        // Rubies on top of a brick row now and then, for the heroine who climbs up there.
        if (rules.bonus || random_chance(lv.rng, 40)) put_ruby(lv, c, r - 2);
    }
}

// Rubies on the running line, spaced so that a run collects them all.
void dress_ruby_line(Level& lv, int a, int b, int g, int height) {
    int count = std::min((b - a - 1) / 3, random_between(lv.rng, 2, 5));
    int c = a + 1;
    for (int i = 0; i < count; i++, c += 3) {
        if (!air_free(lv, c, c + 1, g - height, g - height + 1)) continue;
        put_ruby(lv, c, g - height);
    }
}

void dress_bush(Level& lv, int a, int b, int g) {
    if (!lv.mat->bushes || b - a + 1 < 6) return;
    int c = random_between(lv.rng, a, b - 5);
    if (!air_free(lv, c, c + 5, g - 2, g - 1)) return;
    for (int i = 0; i < 6; i++) {
        put(lv, c + i, g - 2, CODE_BUSH + i);
        put(lv, c + i, g - 1, CODE_BUSH + 40 + i);
    }
}

// A hidden bonus entrance: a short ledge of entrance tiles out of a jump's reach from the ground,
// reached from the top of a row of bricks and bonus blocks beside it. When it crumbles after
// the visit the heroine drops back onto the ground below.
bool dress_entrance(Level& lv, int a, int b, int g) {
    if (b - a + 1 < 20) return false;
    int blocks_at = a + 1;
    int ledge_at = a + 10;
    int ledge_row = g - 9;
    int block_row = g - 6;
    if (!air_free(lv, blocks_at, blocks_at + 5, block_row - 3, g - 1) ||
        !air_free(lv, ledge_at - 1, ledge_at + 4, ledge_row - 3, g - 1))
        return false;
    put_brick(lv, blocks_at, block_row);
    put_bonus_block(lv, blocks_at + 3, block_row);
    for (int i = 0; i < 4; i++) put(lv, ledge_at + i, ledge_row, CODE_ENTRANCE);
    return true;
}

// A hidden warp block: 3 x 2 cells of 159 where a jump from the run bumps its bottom row.
bool dress_warp(Level& lv, int a, int b, int g) {
    if (b - a + 1 < 11) return false;
    int c = a + 2;
    int r = g - 6;
    if (!air_free(lv, c, c + 2, r - 3, g - 1)) return false;
    for (int i = 0; i < 3; i++) {
        put(lv, c + i, r, CODE_WARP);
        put(lv, c + i, r + 1, CODE_WARP);
    }
    return true;
}

// Enemies keep ten columns and more away from the start; walkers stand inside the run so that
// they patrol it, flyers hover above head height.
void dress_enemies(Level& lv, const StageRules& rules, int a, int b, int g) {
    if (b - a + 1 < 8 || a < 24) return;
    int count = random_between(lv.rng, 1, rules.max_group);
    for (int i = 0; i < count; i++) {
        uint8_t type = lv.mat->enemy_types[random_between(lv.rng, 0, rules.enemy_kinds - 1)];
        bool flyer = type == ENEMY_FLYER || type == ENEMY_FAST_FLYER;
        int y = flyer ? g - 7 : g - 3;
        for (int attempt = 0; attempt < 4; attempt++) {
            int x = random_between(lv.rng, a + 1, b - 3);
            if (!air_free(lv, x, x + 2, y, flyer ? y + 2 : g - 1)) continue;
            if (put_enemy(lv, type, x, y)) break;
        }
    }
}

// ---- Segments of the grammar -------------------------------------------------------------

struct Cursor {
    int c;  // next column to fill
    int g;  // ground row of the last column
};

void emit_flat(Level& lv, Cursor& at, int len) {
    for (int i = 0; i < len && at.c < lv.cols; i++) ground_column(lv, at.c++, at.g);
}

// Hidden things still to place, each once the stage has run past the column given.
struct Secrets {
    int entrances_left = 0;
    int entrance_every = 0;  // columns between entrances
    int next_entrance = 0;
    int warp_at = -1;  // column after which the warp block goes in, -1 for none
};

// A flat run with one piece of dressing and maybe enemies.
void emit_dressed_run(Level& lv, const StageRules& rules, Cursor& at, int len, Secrets& secrets) {
    int a = at.c;
    emit_flat(lv, at, len);
    int b = at.c - 1;
    int g = at.g;
    if (secrets.entrances_left > 0 && a >= secrets.next_entrance && dress_entrance(lv, a, b, g)) {
        secrets.entrances_left--;
        secrets.next_entrance = a + secrets.entrance_every;
    } else if (secrets.warp_at >= 0 && a >= secrets.warp_at && dress_warp(lv, a, b, g)) {
        secrets.warp_at = -1;
    } else {
        int pick = random_between(lv.rng, 0, 9);
        if (lv.blocks < rules.min_blocks) pick = 0;
        if (lv.blocks >= rules.min_blocks && lv.rubies < MIN_RUBIES && random_chance(lv.rng, 60))
            pick = 5;
        if (pick < 5)
            dress_block_row(lv, rules, a, b, g);
        else if (pick < 8)
            dress_ruby_line(lv, a, b, g, 2);
        else
            dress_bush(lv, a, b, g);
    }
    if (!rules.bonus && random_chance(lv.rng, rules.enemy_percent))
        dress_enemies(lv, rules, a, b, g);
}

// A step up or down to a new ground row.
void emit_step(Level& lv, const StageRules& rules, Cursor& at) {
    int rise = random_between(lv.rng, 1, rules.max_rise);
    // Upwards more often the lower the ground already is, so the line keeps to the band.
    bool up = random_chance(lv.rng, 50 + 12 * (at.g - 21));
    int g = up ? at.g - rise : at.g + random_between(lv.rng, 1, 4);
    at.g = std::clamp(g, GROUND_TOP, GROUND_BOTTOM);
    emit_flat(lv, at, 3);
}

// A pit, with rubies over its middle for the jump across.
void emit_gap(Level& lv, const StageRules& rules, Cursor& at) {
    int width = random_between(lv.rng, MIN_PIT, std::max(MIN_PIT, rules.max_gap));
    int landing = std::clamp(at.g + random_between(lv.rng, -1, 2), GROUND_TOP, GROUND_BOTTOM);
    if (landing < at.g) width = std::max(MIN_PIT, width - 2);
    int start = at.c;
    for (int i = 0; i < width; i++) pit_column(lv, at.c++);
    if (width >= 4 && random_chance(lv.rng, 70)) put_ruby(lv, start + width / 2 - 1, at.g - 6);
    at.g = landing;
    emit_flat(lv, at, 3);
}

void emit_pool(Level& lv, const StageRules& rules, Cursor& at) {
    // The liquid lies two rows under the banks, so the pool shows as a basin.
    int width = random_between(lv.rng, 3, rules.max_gap);
    int surface = std::min(at.g + 2, LEV_ROWS - 2);
    for (int i = 0; i < width; i++) {
        uint8_t code =
            i == 0 ? CODE_SURFACE_LEFT : (i == width - 1 ? CODE_SURFACE_RIGHT : CODE_SURFACE);
        pool_column(lv, at.c++, surface, code);
    }
    emit_flat(lv, at, 3);
}

// Four hazard cells set into the ground, to be jumped.
void emit_hazard(Level& lv, Cursor& at) {
    for (int i = 0; i < 4; i++) {
        ground_column(lv, at.c, at.g);
        put(lv, at.c, at.g, lv.mat->hazard + i);
        lv.ground[at.c] = NO_GROUND;
        at.c++;
    }
    emit_flat(lv, at, 3);
}

// A crossing of floating platforms over a long pit.
void emit_platforms(Level& lv, const StageRules& rules, Cursor& at) {
    int count = random_between(lv.rng, 1, 3);
    int widest = std::max(MIN_PIT, rules.max_gap - 1);
    int row = at.g;
    for (int i = 0; i < count; i++) {
        int gap = random_between(lv.rng, MIN_PIT, widest);
        for (int k = 0; k < gap; k++) pit_column(lv, at.c++);
        row = std::clamp(at.g - random_between(lv.rng, 1, 3), GROUND_TOP, GROUND_BOTTOM);
        put_platform(lv, at.c, row);
        if (random_chance(lv.rng, 50)) put_ruby(lv, at.c, row - 3);
        for (int k = 0; k < 3; k++) pit_column(lv, at.c++);
    }
    int gap = random_between(lv.rng, MIN_PIT, widest);
    for (int k = 0; k < gap; k++) pit_column(lv, at.c++);
    emit_flat(lv, at, 3);
}

// Stairs up to a plateau and down again, sometimes with a pit at the top.
void emit_stairs(Level& lv, const StageRules& rules, Cursor& at) {
    int steps = random_between(lv.rng, 2, std::min(4, rules.max_rise + 1));
    int base = at.g;
    if (base - steps < GROUND_TOP) return emit_flat(lv, at, 3);
    for (int s = 1; s <= steps; s++)
        for (int k = 0; k < 2; k++) raised_column(lv, at.c++, base - s, base);
    if (random_chance(lv.rng, 40)) {
        int gap = random_between(lv.rng, MIN_PIT, std::max(MIN_PIT, rules.max_gap - 2));
        for (int k = 0; k < gap; k++) pit_column(lv, at.c++);
        for (int k = 0; k < 2; k++) raised_column(lv, at.c++, base - steps, base);
    }
    for (int s = steps - 1; s >= 1; s--)
        for (int k = 0; k < 2; k++) raised_column(lv, at.c++, base - s, base);
    emit_flat(lv, at, 3);
}

// Pits read as gaps: the ground at their rims shows the drop, and their depth is dark from a
// row under the rims down to the map's bottom.
void shade_pits(Level& lv) {
    const WorldMaterials& mat = *lv.mat;
    auto recode_rim = [&](int c, uint8_t top, uint8_t fill) {
        for (int r = 0; r < LEV_ROWS; r++) {
            uint8_t& k = lv.cell[c][r];
            if (std::find(mat.top, mat.top + 3, k) != mat.top + 3) k = top;
            if (std::find(mat.fill, mat.fill + 3, k) != mat.fill + 3) k = fill;
        }
    };
    for (int c = 0; c < lv.cols; c++) {
        if (lv.pit[c]) continue;
        if (c + 1 < lv.cols && lv.pit[c + 1])
            recode_rim(c, CODE_EDGE_TOP_DROP_RIGHT, CODE_EDGE_FILL_DROP_RIGHT);
        else if (c > 0 && lv.pit[c - 1])
            recode_rim(c, CODE_EDGE_TOP_DROP_LEFT, CODE_EDGE_FILL_DROP_LEFT);
    }
    for (int a = 0; a < lv.cols; a++) {
        if (!lv.pit[a] || (a > 0 && lv.pit[a - 1])) continue;
        int b = a;
        while (b + 1 < lv.cols && lv.pit[b + 1]) b++;
        int rim = GROUND_BOTTOM;
        if (a > 0 && lv.ground[a - 1] != NO_GROUND) rim = std::min(rim, lv.ground[a - 1]);
        if (b + 1 < lv.cols && lv.ground[b + 1] != NO_GROUND) rim = std::min(rim, lv.ground[b + 1]);
        int top = std::min(rim + 2, LEV_ROWS - 2);
        for (int c = a; c <= b; c++)
            for (int r = top; r < LEV_ROWS; r++)
                if (lv.cell[c][r] == 0)
                    put(lv, c, r, r == top ? CODE_PIT_DEPTH_TOP : CODE_PIT_DEPTH);
    }
}

// ---- Whole levels --------------------------------------------------------------------------

std::vector<uint8_t> encode_level(const Level& lv) {
    std::vector<uint8_t> bytes(LEV_MAP_OFFSET + LEV_ROWS * lv.cols, 0);
    for (size_t i = 0; i < lv.enemies.size(); i++) {
        const EnemyRecord& e = lv.enemies[i];
        bytes[1 + 4 * i] = e.type;
        bytes[2 + 4 * i] = static_cast<uint8_t>(e.x >> 8);
        bytes[3 + 4 * i] = static_cast<uint8_t>(e.x & 0xFF);
        bytes[4 + 4 * i] = static_cast<uint8_t>(e.y);
    }
    for (int c = 0; c < lv.cols; c++)
        for (int r = 0; r < LEV_ROWS; r++) bytes[LEV_MAP_OFFSET + LEV_ROWS * c + r] = lv.cell[c][r];
    return bytes;
}

void start_level(Level& lv, int cols, int tileset, uint32_t seed) {
    if (cols < 40 || cols > LEV_MAX_COLS) fail("bad width");
    lv.cols = cols;
    lv.tileset = tileset;
    lv.mat = &world_materials[tileset];
    lv.rng.state = seed * 2654435761u + 12345u;
}

// The way out is a doorway in a cliff of the world's ground: a door-shaped block of exit cells
// standing on the ground (the game draws them black, the dark inside of the door), framed by
// stone, with the cliff rising out of reach above it and running on to the map's right end, so
// the heroine walks in and cannot pass over it.
void put_exit(Level& lv, int d, int g) {
    const int top = std::max(1, g - CLIFF_HEIGHT);
    const int lintel = g - DOOR_HEIGHT - 1;
    for (int c = d - 1; c < lv.cols; c++) {
        bool door = c >= d && c < d + DOOR_WIDTH;
        int last = c == d - 1 || door ? lintel : g - 1;
        put(lv, c, top, lv.mat->top[c % 3]);
        for (int r = top + 1; r <= last; r++) put(lv, c, r, lv.mat->fill[(c + r) % 3]);
        if (c <= d + DOOR_WIDTH) put(lv, c, lintel, lv.mat->step[c % 2]);
        if (door)
            for (int r = lintel + 1; r < g; r++) put(lv, c, r, CODE_EXIT);
        if (c > d - 1) lv.ground[c] = top;
    }
    put(lv, d - 1, lintel + 1, lv.mat->step[(d + 1) % 2]);
    for (int r = lintel + 1; r < g; r++) put(lv, d + DOOR_WIDTH, r, lv.mat->step[r % 2]);
}

void put_checkpoint(Level& lv, int a, int g) {
    put(lv, a + 3, g - 2, CODE_CHECKPOINT);
}

// Pairs of rubies on the running line of flat stretches from column first to column last,
// with a second pair at jump height when high is set, until the level holds want rubies.
void add_ruby_lines(Level& lv, int first, int last, bool high, int want) {
    for (int c = first; c + 8 < last && lv.rubies < want; c++) {
        int g = lv.ground[c];
        bool flat = g != NO_GROUND;
        for (int k = 0; k < 6 && flat; k++) flat = lv.ground[c + k] == g;
        if (!flat) continue;
        bool low = air_free(lv, c, c + 5, g - 3, g - 1);
        bool up = high && air_free(lv, c, c + 5, g - 8, g - 4);
        if (low) put_ruby(lv, c, g - 2), put_ruby(lv, c + 3, g - 2);
        if (up) put_ruby(lv, c + 1, g - 6), put_ruby(lv, c + 4, g - 6);
        if (low || up) c += 7;
    }
}

// Single bonus blocks over flat stretches (with open air after them) until the level holds
// want blocks.
void add_bonus_blocks(Level& lv, int first, int last, int want) {
    for (int c = first; c + 9 < last && lv.blocks < want; c++) {
        int g = lv.ground[c];
        bool flat = g != NO_GROUND;
        for (int k = 0; k < 9 && flat; k++) flat = lv.ground[c + k] == g;
        if (!flat || !air_free(lv, c - 1, c + 8, g - 9, g - 1)) continue;
        put_bonus_block(lv, c, g - 6);
        c += 5;
    }
}

// The grammar shared by ordinary stages, bonus levels and the test level.
void grow_stage(Level& lv, StageRules rules, int start_row) {
    Cursor at{0, start_row};
    emit_flat(lv, at, rules.bonus ? 8 : 20);
    const int end_len = rules.bonus ? 14 : 24;
    Secrets secrets;
    secrets.entrances_left = rules.entrances;
    secrets.entrance_every = lv.cols / (rules.entrances + 1);
    secrets.next_entrance = secrets.entrance_every / 2 + random_between(lv.rng, 0, 20);
    secrets.warp_at = rules.warp ? lv.cols / 3 + random_between(lv.rng, 0, lv.cols / 4) : -1;
    bool checkpoint = rules.checkpoint;
    // Room for the longest segment (a crossing of three platforms) and a dressed run after it.
    const int reserve = 4 * (rules.max_gap + 3) + 18;
    while (at.c < lv.cols - end_len - reserve) {
        int weights[6] = {rules.gap_weight,  rules.step_weight,     rules.hazard_weight,
                          rules.pool_weight, rules.platform_weight, rules.stairs_weight};
        int total = 0;
        for (int w : weights) total += w;
        int pick = random_between(lv.rng, 0, total - 1);
        int kind = 0;
        while (pick >= weights[kind]) pick -= weights[kind++];
        switch (kind) {
            case 0:
                emit_gap(lv, rules, at);
                break;
            case 1:
                emit_step(lv, rules, at);
                break;
            case 2:
                emit_hazard(lv, at);
                break;
            case 3:
                emit_pool(lv, rules, at);
                break;
            case 4:
                emit_platforms(lv, rules, at);
                break;
            default:
                emit_stairs(lv, rules, at);
                break;
        }
        if (checkpoint && at.c > lv.cols * 2 / 5) {
            int a = at.c;
            emit_flat(lv, at, 8);
            put_checkpoint(lv, a, at.g);
            checkpoint = false;
            continue;
        }
        int len = random_between(lv.rng, std::max(7, rules.runway - 3), 16);
        if (secrets.entrances_left > 0 && at.c >= secrets.next_entrance) len = 20;
        emit_dressed_run(lv, rules, at, len, secrets);
    }
    // The way out: a last flat stretch (dressed while there is room) and the exit gate.
    while (at.c < lv.cols - end_len) {
        int len = std::min(lv.cols - end_len - at.c, random_between(lv.rng, 8, 12));
        emit_dressed_run(lv, rules, at, len, secrets);
    }
    if (at.c != lv.cols - end_len) fail("stage overran its width");
    int a = at.c;
    emit_flat(lv, at, lv.cols - at.c);
    if (checkpoint) put_checkpoint(lv, a, at.g);
    put_exit(lv, a + end_len / 2, at.g);
    // A warp block that found no run to its liking goes over the first flat stretch with room.
    for (int c = std::max(24, secrets.warp_at); secrets.warp_at >= 0 && c + 11 < a; c++) {
        int g = lv.ground[c];
        bool flat = g != NO_GROUND;
        for (int k = 0; k < 11 && flat; k++) flat = lv.ground[c + k] == g;
        if (flat && dress_warp(lv, c, c + 10, g)) secrets.warp_at = -1;
    }
    add_bonus_blocks(lv, 24, a, rules.min_blocks);
    if (!rules.bonus) add_ruby_lines(lv, 24, a, false, MIN_RUBIES);
    shade_pits(lv);
}

StageRules stage_rules(int world, int stage) {
    int d = (world - 1) * 8 + (stage - 1);  // 0..55 over the whole game
    StageRules rules{};
    rules.cols = std::min(LEV_MAX_COLS, 150 + 4 * d);
    rules.max_gap = 3 + d / 9 + (stage - 1) / 4;  // 3..10
    rules.max_rise = 2 + d / 20;                  // 2..4
    rules.enemy_percent = 55 + d;
    rules.max_group = 1 + d / 20;
    rules.runway = 15 - d / 7;  // 15..8
    rules.enemy_kinds = std::min(4, 2 + (stage - 1) / 3);
    rules.gap_weight = 3 + d / 10;
    rules.step_weight = 3;
    rules.hazard_weight = world == WORLD_MOUNTAINS && stage < 3 ? 0 : 1 + d / 14;
    rules.pool_weight = world_materials[world - 1].liquid_pools ? 2 : 0;
    rules.platform_weight = stage < 2 && world == WORLD_MOUNTAINS ? 0 : 1 + d / 12;
    rules.stairs_weight = 2;
    const uint8_t* flavour = world_materials[world - 1].flavour;
    int* weights[6] = {&rules.gap_weight,  &rules.step_weight,     &rules.hazard_weight,
                       &rules.pool_weight, &rules.platform_weight, &rules.stairs_weight};
    for (int i = 0; i < 6; i++)
        if (*weights[i] > 0 || i == 1 || i == 5) *weights[i] += flavour[i];
    rules.min_blocks = world == WORLD_MOUNTAINS && stage == 1 ? 8 : 3;
    rules.entrances = 1 + (d % 3 == 0 ? 1 : 0);
    rules.warp = stage == 2 + (world * 3) % 5;  // one stage per world, stages 2..6
    rules.checkpoint = rules.cols >= 160;
    rules.bonus = false;
    return rules;
}

}  // namespace

std::vector<uint8_t> build_stage_level(int world, int stage) {
    if (world < WORLD_MOUNTAINS || world > WORLD_SWAMP || stage < 1 || stage > 8) fail("bad stage");
    StageRules rules = stage_rules(world, stage);
    Level lv;
    start_level(lv, rules.cols, world - 1, static_cast<uint32_t>(world * 100 + stage));
    grow_stage(lv, rules, 22);
    return encode_level(lv);
}

std::vector<uint8_t> build_bonus_level(int number) {
    if (number < 1 || number > 15) fail("bad bonus level");
    StageRules rules{};
    rules.cols = 60 + 2 * number;  // 62..90
    rules.max_gap = 4;
    rules.max_rise = 2;
    rules.max_group = 1;
    rules.enemy_kinds = 1;
    rules.gap_weight = 2;
    rules.step_weight = 2;
    rules.platform_weight = 2;
    rules.stairs_weight = 1;
    rules.min_blocks = 1;
    rules.bonus = true;
    Level lv;
    start_level(lv, rules.cols, BONUS_TILESET, static_cast<uint32_t>(1000 + number));
    grow_stage(lv, rules, 22);
    // The bonus is the rubies: a line on every flat stretch that has room for one.
    add_ruby_lines(lv, 10, lv.cols - 14, true, 1000);
    return encode_level(lv);
}

std::vector<uint8_t> build_test_level() {
    StageRules rules = stage_rules(1, 4);
    rules.cols = 170;
    rules.entrances = 0;
    rules.warp = false;
    rules.hazard_weight = 2;
    rules.platform_weight = 2;
    Level lv;
    start_level(lv, rules.cols, TEST_TILESET, 7777);
    grow_stage(lv, rules, 22);
    return encode_level(lv);
}

namespace {

// Boss arenas are one screen: a floor across all 40 columns and a few ledges from which the
// heroine can reach the boss's head. The cells where bosses put their own blocks stay empty.
struct ArenaLedge {
    int col, row, width;
};

struct ArenaPlan {
    int floor_row;
    ArenaLedge ledges[4];
};

const ArenaPlan arena_plans[6] = {
    // Runs wall to wall on the low floor; ledges at both walls for the jump onto its head.
    {28, {{1, 21, 4}, {35, 21, 4}, {0, 0, 0}, {0, 0, 0}}},
    // Its platforms come and go in rows 15-16 at columns 6, 19 and 31.
    {24, {{1, 20, 3}, {36, 20, 3}, {13, 20, 3}, {25, 20, 3}}},
    // Its staircase fills rows 14-16 from column 10 to 29.
    {24, {{2, 20, 3}, {35, 20, 3}, {0, 0, 0}, {0, 0, 0}}},
    // Cracks its floor in rows 21-22 and the middle platform at column 19, row 14.
    {21, {{17, 14, 6}, {17, 15, 6}, {1, 17, 3}, {36, 17, 3}}},
    {24, {{1, 20, 3}, {36, 20, 3}, {0, 0, 0}, {0, 0, 0}}},
    {24, {{1, 20, 3}, {36, 20, 3}, {18, 19, 4}, {0, 0, 0}}},
};

void build_arena(Level& lv, const ArenaPlan& plan) {
    for (int c = 0; c < lv.cols; c++) ground_column(lv, c, plan.floor_row);
    for (const ArenaLedge& ledge : plan.ledges)
        for (int i = 0; i < ledge.width; i++)
            put(lv, ledge.col + i, ledge.row, lv.mat->step[i % 2]);
}

// The chase: a long run on one floor line with low obstacles, and every ruby on the line the
// heroine runs along, so that running without a stop collects them all.
void build_chase(Level& lv) {
    constexpr int floor_row = 24;
    Cursor at{0, floor_row};
    emit_flat(lv, at, 60);
    while (at.c < lv.cols - 70) {
        // Rubies on a flat stretch, clear of the obstacles on either side.
        int a = at.c;
        emit_flat(lv, at, random_between(lv.rng, 20, 26));
        for (int c = a + 10; c + 2 < at.c - 5; c += 3) put_ruby(lv, c, floor_row - 2);
        // Then one obstacle to jump.
        switch (random_between(lv.rng, 0, 3)) {
            case 0:
                for (int k = random_between(lv.rng, MIN_PIT, 4); k > 0; k--) pit_column(lv, at.c++);
                break;
            case 1:
                for (int k = 0; k < 2; k++) raised_column(lv, at.c++, floor_row - 2, floor_row);
                break;
            case 2:
                // A brick wall: the heroine jumps it, the chaser smashes it.
                emit_flat(lv, at, 3);
                put_brick(lv, at.c - 3, floor_row - 2);
                break;
            default:
                for (int i = 0; i < 4; i++) {
                    ground_column(lv, at.c, floor_row);
                    put(lv, at.c, floor_row, lv.mat->hazard + i);
                    lv.ground[at.c++] = NO_GROUND;
                }
                break;
        }
    }
    emit_flat(lv, at, lv.cols - at.c);
    shade_pits(lv);
}

}  // namespace

std::vector<uint8_t> build_boss_level(int world) {
    if (world < WORLD_MOUNTAINS || world > WORLD_SWAMP) fail("bad boss");
    Level lv;
    if (world == WORLD_SWAMP) {  // the last boss is a chase
        start_level(lv, 360, world - 1, 7000);
        build_chase(lv);
    } else {
        start_level(lv, 40, world - 1, static_cast<uint32_t>(7000 + world));
        build_arena(lv, arena_plans[world - 1]);
    }
    return encode_level(lv);
}
