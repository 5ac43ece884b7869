/*
 * Validates one level file and collects facts about it. check_level reads the width from the bytes
 * by the loader's end rule, then runs the per-rule checks over a Map view of the column-major
 * cells, with a Report gathering one line per broken rule. find_start (or, for bonus levels, the
 * drop at the top left) fixes a start, and reachable_from turns it into a grid of reachable (left
 * column, feet row) states through can_move's jump envelope. The exit, bonus-block, ruby,
 * checkpoint and arena checks read that grid. The ruby, bonus-block and checkpoint checks also use
 * the object list from check_objects.
 */
#include "level_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/tile_tables.h"

namespace {

constexpr int ROWS = 30;
// The map starts after a 129-byte header, whose bytes 1..128 hold 32 enemy records of 4 bytes; the
// map is stored column by column, 30 cells per column.
constexpr int MAP_OFFSET = 129;
constexpr int MAX_COLS = 400;

// Jump envelope used by the search, kept inside what the heroine really does (a held jump
// rises about 9 rows and carries about 15 columns at full speed).
constexpr int MAX_RISE = 7;
// Columns a jump may carry for a given rise in rows, where a positive rise means the target is
// higher. Drops and small rises get 12, rises of 4 or 5 get 9, and rises of 6 or 7 get 6. Rises
// above MAX_RISE are rejected before this is asked.
int reach_for_rise(int rise) {
    if (rise >= 6) return 6;
    if (rise >= 4) return 9;
    return 12;
}

// A read-only view over the level bytes. cells points into the caller's vector, so the Map must
// not outlive it. c is a column and r a row, with row 0 at the top.
struct Map {
    int cols = 0;
    int tileset = 0;
    const uint8_t* cells = nullptr;

    int code(int c, int r) const { return cells[MAP_OFFSET + ROWS * c + r]; }
    // Class of the cell as the loader sees it (6 is liquid, 255 an exit).
    int cls(int c, int r) const {
        int k = code(c, r);
        if (k == 255) k = 239;
        if (k == 6) k = 11;
        return tile_class(tileset, k);
    }
    bool inside(int c, int r) const { return c >= 0 && c < cols && r >= 0 && r < ROWS; }
    // The heroine's wall and floor test: passable classes, and the hidden block and checkpoint.
    bool open(int c, int r) const {
        // The left edge acts as a wall, while the right edge and everything below the map act as
        // air. Rows above the map read as row 0.
        if (c < 0) return false;
        if (c >= cols || r >= ROWS) return true;
        int k = cls(c, std::max(r, 0));
        return k == TILE_EMPTY || k == TILE_HAZARD || k == TILE_RUBY || k == TILE_MARKER ||
               k == TILE_EXIT || k == TILE_HIDDEN;
    }
    bool footing(int c, int r) const { return inside(c, r) && !open(c, r); }
    // Below the map counts as hazard, so falling off the bottom is deadly, while cells above or
    // beside the map are not hazards. Codes 11 and 6 are hazards whatever class the tileset gives
    // them.
    bool hazard(int c, int r) const {
        if (r < 0 || c < 0 || c >= cols) return false;
        if (r >= ROWS) return true;
        int k = code(c, r);
        if (k == 11 || k == 6 || cls(c, r) == TILE_HAZARD) return true;
        // A marker cell counts as a hazard unless a hazard-class cell lies under it, so a marker
        // resting on liquid stays harmless. A marker in the bottom row is never a hazard.
        if (r == ROWS - 1) return false;
        return cls(c, r) == TILE_MARKER && cls(c, r + 1) != TILE_HAZARD;
    }
    bool safe(int c, int r) const { return open(c, r) && !hazard(c, r); }
};

// Collects problem lines. add always passes three ints, and a format that uses fewer simply
// ignores the rest. Lines are cut at 159 characters.
struct Report {
    std::vector<std::string> problems;
    void add(const char* format, int a = 0, int b = 0, int c = 0) {
        char line[160];
        std::snprintf(line, sizeof line, format, a, b, c);
        problems.push_back(line);
    }
};

// Map width by the loader's end rule; the file must end exactly after the last column.
int read_width(const std::vector<uint8_t>& bytes, Report& report) {
    if (bytes.size() < MAP_OFFSET + ROWS) {
        report.add("file too short for one column");
        return 0;
    }
    // whole counts complete columns only; a partial tail is reported but not read. A column ends
    // the map when row 0 holds 239 and row 1 does not. For example, 239 over 0 stops the count
    // there, while 239 over 239 is a two-cell exit and the count goes on.
    int whole = static_cast<int>((bytes.size() - MAP_OFFSET) / ROWS);
    int cols = 0;
    while (cols < std::min(whole, MAX_COLS)) {
        const uint8_t* column = &bytes[MAP_OFFSET + ROWS * cols];
        if (column[0] == 239 && column[1] != 239) break;
        cols++;
    }
    if ((bytes.size() - MAP_OFFSET) % ROWS != 0) report.add("partial last column");
    if (cols != whole) report.add("map ends at column %d of %d (239 in row 0)", cols, whole);
    return cols;
}

// ---- Objects -------------------------------------------------------------------------------

bool has_pattern(int tileset, int first, int width, int height) {
    // The pattern list for a tileset ends at the first entry whose first_code is 0.
    for (const BlockPattern& p : block_patterns[tileset]) {
        if (p.first_code == 0) break;
        if (p.first_code == first && p.width == width && p.height == height) return true;
    }
    return false;
}

// Codes of objects and what each must mean in the level's tileset; every other code in a level
// is terrain, solid or hazard.
struct CodeMeaning {
    int first, last, cls;
};
// No two ranges overlap, so each code gets at most one wanted class. Codes outside every range are
// terrain.
constexpr CodeMeaning object_codes[] = {
    {1, 3, TILE_SOLID},         {8, 10, TILE_EMPTY},        {11, 11, TILE_HAZARD},
    {33, 33, TILE_ENTRANCE},    {43, 44, TILE_RUBY},        {83, 84, TILE_RUBY},
    {45, 47, TILE_BONUS_BLOCK}, {85, 87, TILE_BONUS_BLOCK}, {48, 53, TILE_EMPTY},
    {88, 93, TILE_EMPTY},       {159, 159, TILE_HIDDEN},    {199, 199, TILE_HIDDEN},
    {239, 239, TILE_EXIT},      {200, 200, TILE_EMPTY},     {207, 207, TILE_EMPTY},
};

// Checks every non-empty cell against the class the level's tileset gives its code. Object codes
// must have their listed class, and any other code must be solid or hazard.
void check_codes(const Map& m, Report& report) {
    bool bushes = has_pattern(m.tileset, 48, 6, 2);
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) {
            int k = m.code(c, r);
            if (k == 0) continue;
            if (k == 255) {
                if (r != 0) report.add("exit alias 255 below row 0 at (%d, %d)", c, r);
                continue;
            }
            // An exit touching the top of the map is written 255 there: 239 in row 0 ends the
            // map unless row 1 holds 239 as well, a trap for every later edit.
            if (k == 239 && r == 0) report.add("exit code 239 in row 0 at column %d", c);
            int want = -1;
            for (const CodeMeaning& meaning : object_codes)
                if (k >= meaning.first && k <= meaning.last) want = meaning.cls;
            int have = tile_class(m.tileset, k);
            // Bush codes additionally need the tileset to carry the 6x2 pattern starting at 48.
            if ((k >= 48 && k <= 53) || (k >= 88 && k <= 93)) {
                if (!bushes) report.add("code %d at column %d: no bush in this tileset", k, c);
            }
            if (want >= 0 && have != want)
                report.add("code %d at column %d has class %d here", k, c, have);
            if (want < 0 && have != TILE_SOLID && have != TILE_HAZARD)
                report.add("terrain code %d at column %d has class %d here", k, c, have);
        }
}

// Each stored pair is the object's top-left column and row.
struct Objects {
    std::vector<std::array<int, 2>> rubies, blocks, warps, checkpoints;
    int bricks = 0, entrances = 0, pools = 0;
};

// Rubies 2x2, bonus blocks and warp blocks 3x2, bricks as two stacked rows, liquid columns.
Objects check_objects(const Map& m, Report& report) {
    Objects found;
    std::vector<uint8_t> claimed(m.cols * ROWS, 0);
    // Claims a w-by-h block only when every cell matches and none is already claimed. It marks
    // nothing when it fails, so a failed match leaves the cells free for another object.
    auto claim_block = [&](int c, int r, int w, int h, const int* codes) {
        for (int dy = 0; dy < h; dy++)
            for (int dx = 0; dx < w; dx++) {
                int want = codes[dy * w + dx];
                if (!m.inside(c + dx, r + dy) || m.code(c + dx, r + dy) != want ||
                    claimed[(c + dx) * ROWS + r + dy])
                    return false;
            }
        for (int dy = 0; dy < h; dy++)
            for (int dx = 0; dx < w; dx++) claimed[(c + dx) * ROWS + r + dy] = 1;
        return true;
    };
    // Patterns are listed row by row. A ruby is 43 44 over 83 84, and a bonus block is 45 46 47
    // over 85 86 87.
    static const int ruby[] = {43, 44, 83, 84};
    static const int block[] = {45, 46, 47, 85, 86, 87};
    static const int warp[] = {159, 159, 159, 159, 159, 159};
    static const int brick[] = {1, 2, 3, 1, 2, 3};
    // The scan runs down each column before moving right, so an object's top-left cell is met
    // before its other cells. A checkpoint is recorded but not claimed.
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) {
            if (claimed[c * ROWS + r]) continue;
            int k = m.code(c, r);
            if (k == 43 && claim_block(c, r, 2, 2, ruby)) found.rubies.push_back({c, r});
            if (k == 45 && claim_block(c, r, 3, 2, block)) found.blocks.push_back({c, r});
            if (k == 159 && claim_block(c, r, 3, 2, warp)) found.warps.push_back({c, r});
            if (k == 1 && claim_block(c, r, 3, 2, brick)) found.bricks++;
            if (k == 199) found.checkpoints.push_back({c, r});
        }
    // The second pass reports stray object parts left unclaimed. It also checks that each liquid
    // column runs from a surface code down to the bottom row through code 11.
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) {
            int k = m.code(c, r);
            bool part = (k >= 1 && k <= 3) || k == 43 || k == 44 || k == 83 || k == 84 ||
                        (k >= 45 && k <= 47) || (k >= 85 && k <= 87) || k == 159;
            if (part && !claimed[c * ROWS + r])
                report.add("code %d at (%d, %d) is not part of a whole object", k, c, r);
            if (k >= 8 && k <= 10) {
                if (r == ROWS - 1 || m.code(c, r + 1) != 11)
                    report.add("liquid surface at (%d, %d) without a body below", c, r);
                // A pool is counted once, at the leftmost surface cell of each horizontal run of
                // codes 8..10.
                if (c == 0 || m.code(c - 1, r) < 8 || m.code(c - 1, r) > 10) found.pools++;
            }
            if (k == 11) {
                if (r < ROWS - 1 && m.code(c, r + 1) != 11)
                    report.add("liquid at (%d, %d) does not reach the bottom", c, r);
                int above = r > 0 ? m.code(c, r - 1) : 0;
                if (above != 11 && (above < 8 || above > 10))
                    report.add("liquid at (%d, %d) without a surface", c, r);
            }
            // Entrances are counted the same way, as the starts of horizontal runs of
            // entrance-class cells.
            if (m.cls(c, r) == TILE_ENTRANCE && (c == 0 || m.cls(c - 1, r) != TILE_ENTRANCE))
                found.entrances++;
        }
    return found;
}

// ---- The heroine's start and her reach -----------------------------------------------------

bool plane0_free(const Map& m, int c, int r) {
    // Free for the start search: an in-map cell that is empty or belongs to no blocking plane.
    // Solid, ruby, entrance and crumble classes block, and so does a zero in tile_planes, with 255
    // read as 239.
    if (!m.inside(c, r)) return false;
    int k = m.code(c, r);
    if (k == 0) return true;
    int cls = m.cls(c, r);
    bool plane0 = cls == TILE_SOLID || cls == TILE_RUBY || cls == TILE_ENTRANCE ||
                  cls == TILE_CRUMBLE || tile_planes[m.tileset][k == 255 ? 239 : k] == 0;
    return !plane0;
}

// The game's start search from a column: a free 3x3 block, then the first row on which all
// three columns stand, abandoning a column over a hazard.
bool find_start(const Map& m, int from, int* col, int* row) {
    // Two phases per column. First it finds the highest free 3x3 block whose top row is 0..21.
    // Then it scans downward from just under that block until all three columns stand on footing.
    // A hazard under any of the three columns abandons the column.
    int c = from;
    bool search_free = true;
    int scan_from = 2;
    while (c < m.cols) {
        if (search_free) {
            int k = 0;
            for (; k <= 21; k++) {
                bool free = true;
                for (int dx = 0; dx < 3 && free; dx++)
                    for (int dy = 0; dy < 3 && free; dy++) free = plane0_free(m, c + dx, k + dy);
                if (free) break;
            }
            if (k > 21) {
                c++;
                continue;
            }
            scan_from = k + 3;
        }
        bool abandoned = false;
        for (int f = scan_from; f < ROWS && !abandoned; f++) {
            int standing = 0;
            for (int dx = 0; dx < 3; dx++) {
                int x = c + dx;
                // Columns past the right edge never count as standing, so three standing columns
                // need c+2 inside the map.
                if (x >= m.cols) continue;
                if (m.hazard(x, f) && f <= ROWS - 1) {
                    abandoned = true;
                    break;
                }
                if (m.footing(x, f)) standing++;
            }
            // The row returned is the body's top. For example, with a free block at rows 0..2 and
            // ground at row 22 under all three columns, the start is row 19.
            if (!abandoned && standing == 3) {
                *col = c;
                *row = f - 3;
                return true;
            }
        }
        c++;
        // After an abandoned column the next one searches for a free block again. After a scan
        // that simply ran out of rows, the next column skips that search and scans from row 2.
        search_free = abandoned;
        scan_from = 2;
    }
    return false;
}

// Standing at left column c with the feet on row f: the body covers columns c..c+2.
bool standable(const Map& m, int c, int f) {
    // Feet rows below 3 are rejected because the body takes three rows above the feet. Columns
    // past the right edge count as air, so the body may hang off the right end as long as one
    // in-map column gives footing.
    if (c < 0 || c >= m.cols || f < 3 || f >= ROWS) return false;
    bool support = false;
    for (int x = c; x <= c + 2; x++) {
        if (x < m.cols && m.footing(x, f)) support = true;
        if (m.hazard(x, f)) return false;
        for (int r = f - 3; r < f; r++)
            if (!m.safe(x, r)) return false;
    }
    return support;
}

// Checks an inclusive rectangle. It is true when r0 > r1, and rows above the map read as row 0.
bool band_safe(const Map& m, int c0, int c1, int r0, int r1) {
    for (int x = c0; x <= c1; x++)
        for (int r = r0; r <= r1; r++)
            if (!m.safe(x, r)) return false;
    return true;
}

// A move from one standing place to another through a box of free air: up at the start,
// across above both, down at the end. Longer jumps need more room above the head.
bool can_move(const Map& m, int c, int f, int c2, int f2) {
    int dx = std::abs(c2 - c);
    // Rows grow downward, so a positive rise means the target is higher than the start.
    int rise = f - f2;
    if (rise > MAX_RISE || dx > reach_for_rise(rise)) return false;
    // Extra headroom above the body is none for a step of at most one column that does not climb,
    // 3 for jumps of 6 or more columns, and 1 otherwise.
    int extra = (dx <= 1 && rise <= 0) ? 0 : (dx >= 6 ? 3 : 1);
    // For example, from (10, 22) to (22, 22): dx is 12, the rise is 0 and extra is 3, so the apex
    // is row 16. Columns 10..24 must then be safe from row 16 through row 21.
    int apex = std::min(f, f2) - 3 - extra;
    int low = std::min(f, f2);
    return band_safe(m, std::min(c, c2), std::max(c, c2) + 2, apex, low - 1) &&
           band_safe(m, c, c + 2, apex, f - 1) && band_safe(m, c2, c2 + 2, apex, f2 - 1);
}

// A breadth-first search over standing states, marked by column * ROWS + feet row. Each state is
// queued once. If the start cannot be stood on, every entry stays zero.
std::vector<uint8_t> reachable_from(const Map& m, int c0, int f0) {
    std::vector<uint8_t> seen(m.cols * ROWS, 0);
    if (!standable(m, c0, f0)) return seen;
    std::deque<std::array<int, 2>> queue{{c0, f0}};
    seen[c0 * ROWS + f0] = 1;
    while (!queue.empty()) {
        auto [c, f] = queue.front();
        queue.pop_front();
        // ±12 columns is the widest reach_for_rise allows, so no reachable target lies further
        // out.
        for (int c2 = std::max(0, c - 12); c2 <= std::min(m.cols - 1, c + 12); c2++)
            for (int f2 = 3; f2 < ROWS; f2++) {
                if (seen[c2 * ROWS + f2] || !standable(m, c2, f2)) continue;
                if (!can_move(m, c, f, c2, f2)) continue;
                seen[c2 * ROWS + f2] = 1;
                queue.push_back({c2, f2});
            }
    }
    return seen;
}

// True when the body at left column c with feet on row f (columns c..c+2, rows f-3..f-1) overlaps
// the inclusive cell rectangle.
bool body_touches(int c, int f, int x0, int x1, int y0, int y1) {
    return c <= x1 && c + 2 >= x0 && f - 3 <= y1 && f - 1 >= y0;
}

// ---- Pits ----------------------------------------------------------------------------------

// A pit (columns open from the top of the map to its bottom) is at least as wide as the
// heroine: over a narrower one her body rests on both rims and she never falls in.
constexpr int MIN_PIT = 3;

// Finds runs of columns that are safe in every row. Runs touching either end of the map are exempt
// from the width rule.
void check_pits(const Map& m, Report& report) {
    auto open_column = [&](int c) {
        for (int r = 0; r < ROWS; r++)
            if (!m.safe(c, r)) return false;
        return true;
    };
    for (int c = 0; c < m.cols;) {
        if (!open_column(c)) {
            c++;
            continue;
        }
        int w = 0;
        while (c + w < m.cols && open_column(c + w)) w++;
        if (w < MIN_PIT && c > 0 && c + w < m.cols)
            report.add("pit at column %d is %d wide, narrower than the heroine", c, w);
        c += w;
    }
}

// ---- The exit ------------------------------------------------------------------------------

// Every exit is a doorway: a whole block of exit cells at least as wide as the heroine and a row
// taller than her, clear of the map's top, standing on footing, with a walkable place on its
// left from which she steps in on the ground.
constexpr int DOOR_MIN_WIDTH = 3;
constexpr int DOOR_MIN_HEIGHT = 4;

// The scan meets each exit region at its leftmost, topmost cell. It measures width along that
// cell's row and height down its column, then checks that the whole rectangle is exit. Exit cells
// outside the rectangle start a region of their own later.
void check_exit_shape(const Map& m, Report& report) {
    std::vector<uint8_t> done(m.cols * ROWS, 0);
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) {
            if (done[c * ROWS + r] || m.cls(c, r) != TILE_EXIT) continue;
            int w = 0, h = 0;
            while (c + w < m.cols && m.cls(c + w, r) == TILE_EXIT) w++;
            while (r + h < ROWS && m.cls(c, r + h) == TILE_EXIT) h++;
            bool whole = true;
            for (int x = c; x < c + w; x++)
                for (int y = r; y < r + h; y++) {
                    whole &= m.cls(x, y) == TILE_EXIT;
                    done[x * ROWS + y] = 1;
                }
            int bottom = r + h;
            bool stands = bottom < ROWS;
            for (int x = c; x < c + w && stands; x++) stands = m.footing(x, bottom);
            // The approach is the column just left of the doorway. It needs footing at the
            // doorway's floor row and three safe rows above it.
            bool approach = c > 0 && bottom < ROWS && m.footing(c - 1, bottom);
            for (int y = bottom - 3; y < bottom && approach; y++) approach = m.safe(c - 1, y);
            if (!whole || w < DOOR_MIN_WIDTH || h < DOOR_MIN_HEIGHT || r == 0 || !stands ||
                !approach)
                report.add("exit at (%d, %d) is no doorway (%d wide)", c, r, w);
        }
}

// ---- Arenas --------------------------------------------------------------------------------

struct Rect {
    int c0, c1, r0, r1;
};
struct ArenaNeeds {
    int floor_row;
    Rect empty[5];  // cells the boss fills with its own blocks during the fight
    Rect solid;     // floor block the boss cracks
};
// Empty rectangles are zero-filled, and they are skipped because their c1 is 0.
const ArenaNeeds arena_needs[6] = {
    {28, {}, {}},
    {24, {{6, 8, 15, 16}, {19, 21, 15, 16}, {31, 33, 15, 16}}, {}},
    {24,
     {{10, 12, 15, 16}, {14, 16, 15, 16}, {18, 21, 14, 16}, {23, 25, 15, 16}, {27, 29, 15, 16}},
     {}},
    {21, {}, {19, 20, 14, 15}},
    {24, {}, {}},
    {24, {}, {}},
};

// Needs boss in 0..5 to index arena_needs. It also needs the reachability grid from the arena's
// own start, because every standable place there must be reachable.
void check_arena(const Map& m, int boss, const std::vector<uint8_t>& seen, Report& report) {
    const ArenaNeeds& needs = arena_needs[boss];
    for (int c = 0; c < m.cols; c++) {
        if (!m.safe(c, needs.floor_row - 1))
            report.add("arena column %d: no air above the floor", c);
        for (int r = needs.floor_row; r < ROWS; r++)
            if (!m.footing(c, r)) report.add("arena floor open at (%d, %d)", c, r);
    }
    if (boss == 3)
        for (int c = 0; c < m.cols; c++)
            if (!m.footing(c, 22)) report.add("cracking floor row 22 open at column %d", c);
    for (const Rect& e : needs.empty)
        for (int c = e.c0; c <= e.c1 && e.c1 > 0; c++)
            for (int r = e.r0; r <= e.r1; r++)
                if (m.code(c, r) != 0) report.add("boss block cell (%d, %d) is taken", c, r);
    const Rect& s = needs.solid;
    for (int c = s.c0; c <= s.c1 && s.c1 > 0; c++)
        for (int r = s.r0; r <= s.r1; r++)
            if (!m.footing(c, r)) report.add("cracking platform cell (%d, %d) missing", c, r);
    for (int c = 0; c < m.cols; c++)
        for (int f = 3; f < ROWS; f++)
            if (standable(m, c, f) && !seen[c * ROWS + f])
                report.add("arena place (%d, %d) cannot be reached", c, f);
}

// ---- Enemies -------------------------------------------------------------------------------

// Enemies start with their 24-pixel boxes apart: two that overlap read as one shape.
constexpr int ENEMY_SPACING = 3;

int check_enemies(const Map& m, const std::vector<uint8_t>& bytes, int start_col, Report& report) {
    int count = 0;
    std::vector<std::array<int, 3>> placed;
    for (int i = 0; i < 32; i++) {
        int type = bytes[1 + 4 * i];
        // Each enemy record holds type, x as a big-endian 16-bit column, and y as a row. A record
        // of all zeros is an empty slot.
        int x = bytes[2 + 4 * i] << 8 | bytes[3 + 4 * i];
        int y = bytes[4 + 4 * i];
        if (type == 0 && x == 0 && y == 0) continue;
        count++;
        // The spacing rule compares each enemy only with the enemies before it, so each close pair
        // is reported once.
        for (auto [j, px, py] : placed)
            if (std::abs(px - x) < ENEMY_SPACING && std::abs(py - y) < ENEMY_SPACING)
                report.add("enemies %d and %d start on top of each other at column %d", j, i, x);
        placed.push_back({i, x, y});
        if (type > 11 && type != 100) report.add("enemy %d: undefined type %d", i, type);
        if (x >= m.cols || y >= ROWS) {
            report.add("enemy %d outside the map at (%d, %d)", i, x, y);
            continue;
        }
        // start_col is the column the start search began from (0, or 32 in the chase), not the
        // start it found.
        if (x < start_col + 10) report.add("enemy %d at column %d, near the start", i, x);
        // Flyers need their whole 3x3 box safe. Walkers need only their top row across the three
        // columns, then must find footing straight down column x.
        bool flyer = type == 4 || type == 100;
        if (!band_safe(m, x, x + 2, y, flyer ? y + 2 : y))
            report.add("enemy %d starts inside the map's walls at (%d, %d)", i, x, y);
        if (!flyer) {
            // The drop passes through open cells, hazards included, and stops at an exit cell.
            // Falling past the bottom row means there is no footing.
            int f = y;
            while (f < ROWS && m.open(x, f) && m.cls(x, f) != TILE_EXIT) f++;
            if (f >= ROWS) report.add("enemy %d at column %d has no footing", i, x);
        }
    }
    return count;
}

}  // namespace

// facts may be null. Problems come back in the order the checks run.
std::vector<std::string> check_level(const CheckedLevel& level, LevelFacts* facts) {
    Report report;
    LevelFacts local;
    LevelFacts& out = facts ? *facts : local;
    out = LevelFacts{};
    Map m;
    m.tileset = level.tileset;
    m.cols = read_width(level.bytes, report);
    m.cells = level.bytes.data();
    out.cols = m.cols;
    // With no readable columns, only the width problems are returned and every fact stays zero.
    if (m.cols == 0) return report.problems;

    // The test level is checked as an ordinary stage.
    const bool stage = level.kind == CHECKED_STAGE || level.kind == CHECKED_TEST;
    int min_cols = 120, max_cols = 400;
    if (level.kind == CHECKED_BONUS) min_cols = 40, max_cols = 100;
    if (level.kind == CHECKED_ARENA) min_cols = 40, max_cols = 40;
    if (level.kind == CHECKED_CHASE) min_cols = 300;
    if (m.cols < min_cols || m.cols > max_cols) report.add("width %d columns", m.cols);

    check_codes(m, report);
    Objects objects = check_objects(m, report);
    out.rubies = static_cast<int>(objects.rubies.size());
    out.bonus_blocks = static_cast<int>(objects.blocks.size());
    out.warp_blocks = static_cast<int>(objects.warps.size());
    out.checkpoints = static_cast<int>(objects.checkpoints.size());
    out.bricks = objects.bricks;
    out.entrances = objects.entrances;
    out.pools = objects.pools;

    // The start: the search from column 0 (32 in the chase), or the bonus drop at the top left.
    int start_from = level.kind == CHECKED_CHASE ? 32 : 0;
    int sc = 0, sr = 0;
    if (level.kind == CHECKED_BONUS) {
        // The bonus start drops down columns 0..2 until one of them has footing. Ground at row 22
        // gives a start row of 19. If no column has footing, f is 30 and the start is not found.
        int f = 0;
        while (f < ROWS && !m.footing(0, f) && !m.footing(1, f) && !m.footing(2, f)) f++;
        out.start_found = f < ROWS;
        sc = 0, sr = f - 3;
    } else {
        out.start_found = find_start(m, start_from, &sc, &sr);
    }
    out.start_col = sc, out.start_row = sr;
    if (!out.start_found) report.add("no start");
    if (level.kind == CHECKED_CHASE && sc != 32) report.add("chase start at column %d", sc);

    // The search takes the feet row, three below the start's top row. When no start was found, the
    // zero or leftover coordinates simply give a state that cannot be stood on.
    std::vector<uint8_t> seen = reachable_from(m, sc, sr + 3);
    for (uint8_t s : seen) out.reachable_positions += s;
    // A standable start always marks itself, so a count of zero means the start is not standable.
    if (out.start_found && out.reachable_positions == 0) report.add("start is not standable");

    // The exit (or the map's right end) from the start.
    bool has_exit = false;
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) has_exit |= m.cls(c, r) == TILE_EXIT;
    for (int c = 0; c < m.cols; c++)
        for (int f = 3; f < ROWS; f++) {
            if (!seen[c * ROWS + f]) continue;
            // A reachable body touching the map's right end also counts as reaching the exit. This
            // holds for every kind of level.
            bool at_exit = c + 2 >= m.cols;
            for (int x = c; x <= c + 2 && x < m.cols; x++)
                for (int r = f - 3; r < f; r++) at_exit |= m.cls(x, r) == TILE_EXIT;
            out.exit_reachable |= at_exit;
        }
    // Stages, the test level and bonus levels must have a reachable exit of doorway shape. Arenas
    // and the chase must have none.
    if (stage || level.kind == CHECKED_BONUS) {
        if (!has_exit) report.add("no exit");
        if (!out.exit_reachable) report.add("exit not reachable from the start");
        if (has_exit) check_exit_shape(m, report);
    } else if (has_exit) {
        report.add("exit in a boss stage");
    }

    // Bonus blocks bumpable from a reachable place below.
    for (auto [bc, br] : objects.blocks) {
        // A block occupies rows br and br+1. A place below it qualifies when the body's top is at
        // most 9 rows under the block's lower row and the air between head and block is safe. For
        // a block at row 10 the feet can be on rows 15..23.
        bool bumpable = false;
        for (int c = std::max(0, bc - 1); c <= bc + 1 && !bumpable; c++)
            for (int f = br + 5; f < ROWS && !bumpable; f++)
                bumpable = seen[c * ROWS + f] && f - 3 - (br + 1) <= 9 &&
                           band_safe(m, c, c + 2, br + 2, f - 4);
        if (!bumpable) report.add("bonus block at (%d, %d) cannot be bumped", bc, br);
    }

    // Checkpoints: inside the map, over ground where the heroine comes back.
    for (auto [c, r] : objects.checkpoints) {
        if (c < 2) report.add("checkpoint at column %d", c);
        // The body must stand at column c-1 with its feet two rows below the checkpoint, so the
        // checkpoint cell is the middle of the body.
        if (!standable(m, c - 1, r + 2)) report.add("checkpoint at (%d, %d) not over ground", c, r);
    }
    if (!stage && out.checkpoints > 0) report.add("checkpoint outside an ordinary stage");
    if (level.kind == CHECKED_STAGE && m.cols >= 160 && out.checkpoints != 1)
        report.add("%d checkpoints in a long stage", out.checkpoints);

    // Entrances and warp blocks belong to ordinary stages; an entrance crumbles after its
    // visit, so there must be ground under it.
    if (level.kind != CHECKED_STAGE && (out.entrances > 0 || out.warp_blocks > 0))
        report.add("entrance or warp block outside an ordinary stage");
    if (out.entrances > 8) report.add("%d entrances", out.entrances);
    for (int c = 0; c < m.cols; c++)
        for (int r = 0; r < ROWS; r++) {
            if (m.cls(c, r) != TILE_ENTRANCE) continue;
            // Walks down from the row under the entrance through safe cells. Reaching the bottom
            // or landing on a hazard means there is no ground to stand on after it crumbles.
            int below = r + 1;
            while (below < ROWS && m.safe(c, below)) below++;
            if (below >= ROWS || m.hazard(c, below))
                report.add("no ground under the entrance at (%d, %d)", c, r);
        }

    check_pits(m, report);

    // Three rows of room over every surface.
    for (int c = 0; c < m.cols; c++)
        for (int r = 1; r < ROWS; r++)
            if (m.footing(c, r) && m.open(c, r - 1) && !(m.open(c, r - 2) && m.open(c, r - 3)))
                report.add("less than three rows of room over (%d, %d)", c, r);

    // Enemies are measured from the start search's first column.
    out.enemies = check_enemies(m, level.bytes, start_from, report);
    if (level.kind == CHECKED_ARENA && out.enemies > 0) report.add("enemies in a boss arena");

    // Every ruby within a jump of a place the heroine reaches, through free air.
    for (auto [rc, rr] : objects.rubies) {
        bool near = false;
        // Places within 8 columns of the ruby qualify when the body's top is at most 8 rows under
        // the ruby's lower row. The free band spans both the body and the ruby, from the ruby's
        // top row down to the feet.
        for (int c = std::max(0, rc - 8); c <= std::min(m.cols - 1, rc + 8) && !near; c++)
            for (int f = rr + 2; f < ROWS && f - 3 - 8 <= rr + 1 && !near; f++)
                near = seen[c * ROWS + f] &&
                       band_safe(m, std::min(c, rc), std::max(c + 2, rc + 1), rr, f - 1);
        if (!near) report.add("ruby at (%d, %d) is out of reach", rc, rr);
    }

    if (level.kind == CHECKED_ARENA) check_arena(m, level.boss, seen, report);
    if (level.kind == CHECKED_CHASE) {
        if (out.rubies == 0) report.add("chase without rubies");
        for (auto [rc, rr] : objects.rubies) {
            bool taken = false;
            // Left columns rc-2..rc+1 are exactly those whose three-column body can overlap the
            // ruby's two columns.
            for (int c = std::max(0, rc - 2); c <= rc + 1 && !taken; c++)
                for (int f = 3; f < ROWS && !taken; f++)
                    taken = seen[c * ROWS + f] && body_touches(c, f, rc, rc + 1, rr, rr + 1);
            if (!taken) report.add("chase ruby at (%d, %d) is off the running line", rc, rr);
        }
    }
    return report.problems;
}
