// Reactions of map cells to the heroine: rubies, the exit, bonus blocks, bricks, crumbling floors,
// and the tile-effect lists that animate them.
#include "gameplay/blocks.h"

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/items.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/units.h"
#include "platform/sound.h"
#include "platform/tile_tables.h"

// Lookups never read past MAX_HIDDEN_RUBY_BRICKS, even if hidden_ruby_brick_count is larger.
std::array<HiddenRubyBrick, MAX_HIDDEN_RUBY_BRICKS> hidden_ruby_bricks{};
int hidden_ruby_brick_count = 0;
// Each effect list has a fixed capacity; a start that finds its list full is dropped without an
// error.
BumpList block_bumps{};
BlinkList brick_blinks{};
BrickBumpList brick_smashes{};
CrumbleList crumbling_tiles{};
CrackList cracking_blocks{};
// collect_tile counts this down: at 1 the chase's end is made safe, and at 0 the boss is beaten.
int rubies_to_collect = 0;
// step_secret_sequence does nothing while this is negative; at 0..6 it is the index of the next
// expected facing.
int secret_step = -1;
const int32_t secret_sequence[SECRET_SEQUENCE_LENGTH] = {1, 0, 0, 1, 0, 1, 1};

namespace {

constexpr int EXIT_CODE = 239;
constexpr int WARP_BLOCK_CODE = 159;
constexpr int BONUS_BLOCK_HIT_CODE = 86;
constexpr int RUBY_POINTS = 10;
// make_end_safe clears pits and hazards in this many columns at the map's right end.
constexpr int SAFE_COLUMNS = 40;
constexpr int BLOCK_WIDTH = 3;
constexpr int BLOCK_HEIGHT = 2;
constexpr int BUMP_STEPS = 6;
constexpr int BLINK_STEPS = 6;
constexpr int BRICK_CODE = 2;
// Both left-column cells of a brick's 3x2 block must carry this mark in marks0 before hit_brick
// will act on it.
constexpr int BRICK_MARK = 2;
constexpr int BRICK_RAISED_CODE = 40;
constexpr int BRICK_RESTING_CODE = 1;
constexpr int SMASH_FIRST_CODE = 240;
constexpr int SMASH_LAST_CODE = 249;
// Each smash step adds this to every code of the block. From 240 the top-left goes to 243, 246 and
// then 249, and the next step clears the block.
constexpr int SMASH_STEP = 3;
constexpr int CRACK_TOP_CODE = 60;
constexpr int CRACK_BOTTOM_CODE = 100;
constexpr int CRACK_FRAMES = 4;
// Clamping x to 0..304 keeps a crack's column in 0..38, so its right column stays at most 39.
constexpr int CRACK_MAX_X = 304;
constexpr int BRICK_BREAK_POINTS = 5;
constexpr int BRICK_SMASH_POINTS = 2;
// The seventh matching hit completes the sequence only when the heroine holds exactly 7 or 8
// rubies.
constexpr int SECRET_DONE_RUBIES_LOW = 7;
constexpr int SECRET_DONE_RUBIES_HIGH = 8;

// Codes of a bumped block: raised, then resting (also the look of a used block).
constexpr int RAISED_LOOK[BLOCK_HEIGHT][BLOCK_WIDTH] = {{77, 78, 79}, {117, 118, 119}};
// Also painted into level_loaded when a bump ends, so later attempts show the block as used.
constexpr int RESTING_LOOK[BLOCK_HEIGHT][BLOCK_WIDTH] = {{40, 41, 42}, {80, 81, 82}};
constexpr int SMASH_LOOK[BLOCK_HEIGHT][BLOCK_WIDTH] = {{240, 241, 242}, {280, 281, 282}};

// Cells are numbered column by column, so cell / MAP_ROWS is the column and cell % MAP_ROWS is the
// row.
int cell_column(int cell) {
    return cell / MAP_ROWS;
}
int cell_row(int cell) {
    return cell % MAP_ROWS;
}

// Every cell of a width x height block whose top-left is (col, row) lies in the map.
bool block_in_map(const LevelMap& map, int col, int row, int width, int height) {
    // Checking the two opposite corners covers the whole block, because the map is a rectangle.
    return cell_in_map(map, col, row) && cell_in_map(map, col + width - 1, row + height - 1);
}

// The range check on the cell comes first, so a negative or oversized cell is never split into
// column and row.
bool cell_block_in_map(const LevelMap& map, int cell, int width, int height) {
    if (cell < 0 || cell >= MAP_CELLS) return false;
    return block_in_map(map, cell_column(cell), cell_row(cell), width, height);
}

// Writes a 3x2 look into plane 0 of a map; the caller has checked that the block fits.
void paint_block(LevelMap& map, int cell, const int (&look)[BLOCK_HEIGHT][BLOCK_WIDTH]) {
    const int col = cell_column(cell);
    const int row = cell_row(cell);
    for (int dy = 0; dy < BLOCK_HEIGHT; ++dy) {
        for (int dx = 0; dx < BLOCK_WIDTH; ++dx)
            set_map_tile(map, 0, col + dx, row + dy, look[dy][dx]);
    }
}

void fill_block(LevelMap& map, int cell, int code) {
    const int col = cell_column(cell);
    const int row = cell_row(cell);
    for (int dy = 0; dy < BLOCK_HEIGHT; ++dy) {
        for (int dx = 0; dx < BLOCK_WIDTH; ++dx) set_map_tile(map, 0, col + dx, row + dy, code);
    }
}

bool chase_stage() {
    return boss_index == RIVUDI;
}

// Nothing happens when the list is full or the 3x2 block would leave the map.
void start_block_bump(int col, int row) {
    if (block_bumps.count >= BUMP_CAPACITY) return;
    if (!block_in_map(level, col, row, BLOCK_WIDTH, BLOCK_HEIGHT)) return;
    block_bumps.cell[block_bumps.count] = cell_index(col, row);
    block_bumps.countdown[block_bumps.count] = BUMP_STEPS;
    ++block_bumps.count;
}

int blink_slot(int cell) {
    for (int i = 0; i < brick_blinks.count; ++i) {
        if (brick_blinks.cell[i] == cell) return i;
    }
    return -1;
}

// A brick that is already blinking restarts its timer in its old slot instead of taking a second
// one.
void start_brick_blink(int cell) {
    int slot = blink_slot(cell);
    if (slot < 0) {
        if (brick_blinks.count >= BLINK_CAPACITY) return;
        slot = brick_blinks.count++;
        brick_blinks.cell[slot] = cell;
    }
    brick_blinks.timer[slot] = BLINK_STEPS;
}

HiddenRubyBrick* find_hidden_rubies(int cell) {
    const int count = hidden_ruby_brick_count > MAX_HIDDEN_RUBY_BRICKS ? MAX_HIDDEN_RUBY_BRICKS
                                                                       : hidden_ruby_brick_count;
    for (int i = 0; i < count; ++i) {
        if (hidden_ruby_bricks[i].cell == cell) return &hidden_ruby_bricks[i];
    }
    return nullptr;
}

// Returns the hidden-sequence result -2 when the seventh hit in a row matched, else 0.
int step_secret_sequence() {
    // Only the first stage (position 0) takes part, and only while the sequence is enabled.
    if (level_position != 0 || secret_step < 0) return 0;
    // A wrong facing resets progress to 0 without counting that hit as the start of a new run.
    // Example: facings 1, 0, 1 reset at the third hit.
    if (secret_step >= SECRET_SEQUENCE_LENGTH || player.facing != secret_sequence[secret_step]) {
        secret_step = 0;
        return 0;
    }
    ++secret_step;
    if (secret_step < SECRET_SEQUENCE_LENGTH) return 0;
    // The run completes only with exactly 7 or 8 rubies; with any other count it starts over.
    if (rubies == SECRET_DONE_RUBIES_LOW || rubies == SECRET_DONE_RUBIES_HIGH)
        return PLAYER_SECRET_DONE;
    secret_step = 0;
    return 0;
}

// A nonzero hitter (weapon or boss body) removes the brick at once with debris, and only a
// positive hitter scores. An unarmed hit (0) paints the smash frames instead, queues them when the
// list has room, and scores the smash points.
void break_brick(int col, int row, int hitter, int top_left) {
    const int t_col = cell_column(top_left);
    const int t_row = cell_row(top_left);
    // The marks go first, so hit_brick's mark test fails for this block from now on and it cannot
    // break twice.
    clear_block_cells(level, 0, top_left);
    if (hitter != 0) {
        fill_block(level, top_left, 0);
        spawn_brick_debris(8 * col, 8 * row);
        if (hitter > 0) {
            add_popup(8 * t_col + 4, 8 * t_row, POPUP_BRICK_BREAK);
            add_score(BRICK_BREAK_POINTS);
        }
    } else {
        paint_block(level, top_left, SMASH_LOOK);
        if (brick_smashes.count < BRICK_SMASH_CAPACITY)
            brick_smashes.cell[brick_smashes.count++] = top_left;
        add_popup(8 * t_col + 4, 8 * t_row, POPUP_BRICK_SMASH);
        add_score(BRICK_SMASH_POINTS);
    }
    play_sound(SND_SMASH);
}

// Each of the 2x2 codes is copied back from level_loaded, so the floor returns to its loaded look
// and not to the crack's first frame.
void close_crack(int i) {
    const int col = cracking_blocks.column[i];
    const int row = cracking_blocks.row[i];
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy)
            set_map_tile(level, 0, col + dx, row + dy,
                         map_tile(level_loaded, 0, col + dx, row + dy));
    }
    spawn_sparkle(8 * col, 8 * row, SPARKLE_LIFE);
}

// Cycles a code through first..first+3 and leaves other codes alone. With first 60:
// 60→61→62→63→60. The right column starts at first+1, so it stays one frame ahead.
int next_crack_frame(int code, int first) {
    if (code < first || code >= first + CRACK_FRAMES) return code;
    return first + (code - first + 1) % CRACK_FRAMES;
}

// A ruby fills the 2x2 cells from (col, row); all four are cleared.
void clear_ruby(LevelMap& map, int col, int row) {
    set_map_tile(map, 0, col, row, 0);
    set_map_tile(map, 0, col + 1, row, 0);
    set_map_tile(map, 0, col, row + 1, 0);
    set_map_tile(map, 0, col + 1, row + 1, 0);
}

// The chase's last stretch loses its pits and hazards (not a liquid drawn over the front plane).
void make_end_safe() {
    // When the map has fewer than SAFE_COLUMNS columns, the whole map is treated.
    const int columns = map_columns(level);
    const int first = columns - SAFE_COLUMNS < 0 ? 0 : columns - SAFE_COLUMNS;
    for (int c = first; c < columns; ++c) {
        for (int r = 0; r < MAP_ROWS; ++r) {
            const int front = map_tile(level, 1, c, r);
            // Front-plane codes 8..11 are left as they are, even over a hazard.
            if (front >= 8 && front <= 11) continue;
            // Every pit or hazard, and a marker even over a hazard: that hazard goes too.
            const bool marker = r <= MAP_ROWS - 2 && (map_class(level, 0, c, r) == TILE_MARKER ||
                                                      map_class(level, 1, c, r) == TILE_MARKER);
            if (!pit_or_hazard_at(c, r) && !marker) continue;
            const int cell = cell_index(c, r);
            // All four layers of the cell are cleared, so it neither draws nor acts as a pit,
            // hazard or marker.
            level.tiles0[cell] = level.tiles1[cell] = level.marks0[cell] = level.marks1[cell] = 0;
        }
    }
}

}  // namespace

// Codes 43, 44, 83 and 84 are the four cells of a ruby; each is moved back to the ruby's top-left.
// Example: touching code 84 at (10, 5) clears the ruby anchored at (9, 4).
int collect_tile(int col, int row, int bonus_stage) {
    if (!cell_in_map(level, col, row)) return 0;
    int anchor_col = col;
    int anchor_row = row;
    switch (map_tile(level, 0, col, row)) {
        case 43:
            break;
        case 44:
            anchor_col = col - 1;
            break;
        case 83:
            anchor_row = row - 1;
            break;
        case 84:
            anchor_col = col - 1;
            anchor_row = row - 1;
            break;
        case EXIT_CODE:
            return 1;
        default:
            return 0;
    }
    clear_ruby(level, anchor_col, anchor_row);
    // Outside the chase the ruby is also cleared in level_loaded, so a later attempt that copies
    // level_loaded does not bring it back.
    if (!chase_stage()) clear_ruby(level_loaded, anchor_col, anchor_row);
    spawn_sparkle(8 * anchor_col, 8 * anchor_row, SPARKLE_LIFE);
    add_score(RUBY_POINTS);
    add_rubies(SND_STAR, 1, bonus_stage);
    --rubies_to_collect;
    if (chase_stage()) {
        // The end is made safe exactly when one ruby is left.
        if (rubies_to_collect == 1) make_end_safe();
        if (rubies_to_collect < 1 && !dying) {
            // The last ruby always ends the chase, also while a shot's hit flash would make the
            // boss ignore damage (a beaten boss keeps its defeat countdown).
            if (boss.hit_points > 0) boss.flash = 0;
            // damage_boss returns at once while flash is nonzero, hence the reset above. Dealing
            // the full hit points takes its defeat branch.
            damage_boss(boss.hit_points);
            flash_timer = 60;
            play_sound(SND_THUNDER6);
        }
    }
    return 0;
}

// The struck cell is the middle of the lower row of a 3x2 block, so the block's top-left is
// (col-1, row-1). A warp block bumps and returns PLAYER_WARP without touching the secret sequence.
int hit_bonus_block(int col, int row, int bonus_stage) {
    const int code = map_tile(level, 0, col, row);
    if (code == WARP_BLOCK_CODE) {
        spawn_flying_ruby(8 * col, 8 * row - 8);
        start_block_bump(col - 1, row - 1);
        play_sound(SND_SHBOUNCE);
        return PLAYER_WARP;
    }
    if (code != BONUS_BLOCK_HIT_CODE) return 0;

    // The item is chosen before the secret check, so a hit that completes the sequence still runs
    // the choice but releases nothing.
    const int item = choose_released_item(cell_index(col, row));
    if (!bonus_stage && step_secret_sequence() != 0) return PLAYER_SECRET_DONE;
    if (item < 0)
        spawn_flying_ruby(8 * col, 8 * row - 8);
    else
        release_powerup_item(item, col, row);
    start_block_bump(col - 1, row - 1);
    if (block_in_map(level, col - 1, row - 1, BLOCK_WIDTH, BLOCK_HEIGHT)) {
        const int top_left = cell_index(col - 1, row - 1);
        // With the marks cleared the block stops acting. Its code changes once
        // update_block_bounces paints the resting look over it.
        clear_block_cells(level, 0, top_left);
        if (!chase_stage()) clear_block_cells(level_loaded, 0, top_left);
    }
    add_rubies(SND_SHBOUNCE, 1, 0);
    return 1;
}

int hit_brick(int col, int row, int hitter, int skip_rubies) {
    // The cell's code first: most cells asked hold no brick.
    if (col < 1 || map_tile(level, 0, col, row) != BRICK_CODE) return 0;
    if (!block_in_map(level, col - 1, row - 1, BLOCK_WIDTH, BLOCK_HEIGHT)) return 0;
    if (level.marks0[cell_index(col - 1, row)] != BRICK_MARK ||
        level.marks0[cell_index(col - 1, row - 1)] != BRICK_MARK)
        return 0;
    const int top_left = cell_index(col - 1, row - 1);
    // While hidden rubies remain, each hit gives one and the brick survives, blinking.
    if (!skip_rubies) {
        HiddenRubyBrick* hidden = find_hidden_rubies(top_left);
        if (hidden != nullptr && hidden->rubies > 0) {
            --hidden->rubies;
            spawn_flying_ruby(8 * col, 8 * row - 8);
            start_brick_blink(top_left);
            add_rubies(SND_SHBOUNCE, 1, 0);
            return 0;
        }
        // A brick whose hidden rubies are used up cannot break while it is still blinking.
        if (hidden != nullptr && blink_slot(top_left) >= 0) return 0;
    }
    break_brick(col, row, hitter, top_left);
    return 1;
}

// Samples the box every 8 pixels. Example: x 100, width 24 tests columns 12, 13 and 14 for each
// sampled row; cells outside the map are skipped.
void crush_bricks_under(int x, int y, int width, int height) {
    const int columns = map_columns(level);
    for (int ox = 0; ox < width; ox += 8) {
        const int col = (x + ox) >> 3;
        if (col < 0 || col >= columns) continue;
        for (int oy = 0; oy < height; oy += 8) {
            const int row = (y + oy) >> 3;
            if (row < 0 || row >= MAP_ROWS) continue;
            // Crushing passes hitter -1 and skip_rubies 1: bricks break with debris and no score,
            // whatever rubies they hide.
            if (level.tiles0[cell_index(col, row)] == BRICK_CODE) hit_brick(col, row, -1, 1);
        }
    }
}

// A cell is added only if its plane-0 class is TILE_CRUMBLE. Its code then leaves that class, so
// the same cell cannot be added twice.
void start_tile_crumble(int col, int row) {
    if (crumbling_tiles.count >= CRUMBLE_CAPACITY) return;
    if (!cell_in_map(level, col, row) || map_class(level, 0, col, row) != TILE_CRUMBLE) return;
    crumbling_tiles.cell[crumbling_tiles.count++] = cell_index(col, row);
    set_map_tile(level, 0, col, row, CRUMBLE_FIRST_CODE);
}

// Each step counts down and paints the raised look on odd counts and the resting look on even
// ones. From 6 that gives 5 raised, 4 resting … 0 resting, and then the entry ends. Survivors are
// packed to the front in their old order.
void update_block_bounces() {
    int kept = 0;
    for (int i = 0; i < block_bumps.count; ++i) {
        const int cell = block_bumps.cell[i];
        const int countdown = block_bumps.countdown[i] - 1;
        if (!cell_block_in_map(level, cell, BLOCK_WIDTH, BLOCK_HEIGHT)) continue;
        paint_block(level, cell, (countdown & 1) != 0 ? RAISED_LOOK : RESTING_LOOK);
        if (countdown <= 0) {
            if (!chase_stage()) {
                // Outside the chase the used look goes into level_loaded as well, and the points
                // are awarded once, when the bump ends.
                paint_block(level_loaded, cell, RESTING_LOOK);
                award_points(8 * cell_column(cell), 8 * cell_row(cell), POPUP_CHAIN_50);
            }
            continue;
        }
        block_bumps.cell[kept] = cell;
        block_bumps.countdown[kept] = countdown;
        ++kept;
    }
    block_bumps.count = kept;
}

void update_brick_flashes() {
    int kept = 0;
    for (int i = 0; i < brick_blinks.count; ++i) {
        const int cell = brick_blinks.cell[i];
        const int timer = brick_blinks.timer[i] - 1;
        // Only the two cells of the brick's left column are checked and rewritten here.
        if (!cell_block_in_map(level, cell, 1, BLOCK_HEIGHT)) continue;
        // A brick broken while it blinked (boss 6 crushes bricks whatever they hide) is gone.
        const int anchor = map_tile(level, 0, cell_column(cell), cell_row(cell));
        // Any other code means the brick is gone, so its entry is dropped.
        if (anchor != BRICK_RAISED_CODE && anchor != BRICK_RESTING_CODE) continue;
        const int code = (timer & 1) != 0 ? BRICK_RAISED_CODE : BRICK_RESTING_CODE;
        set_map_tile(level, 0, cell_column(cell), cell_row(cell), code);
        set_map_tile(level, 0, cell_column(cell), cell_row(cell) + 1, code);
        if (timer <= 0) continue;
        brick_blinks.cell[kept] = cell;
        brick_blinks.timer[kept] = timer;
        ++kept;
    }
    brick_blinks.count = kept;
}

void update_brick_smash_anims() {
    int kept = 0;
    for (int i = 0; i < brick_smashes.count; ++i) {
        const int cell = brick_smashes.cell[i];
        if (!cell_block_in_map(level, cell, BLOCK_WIDTH, BLOCK_HEIGHT)) continue;
        const int code = map_tile(level, 0, cell_column(cell), cell_row(cell));
        // A brick whose smash frames were overwritten no longer animates.
        if (code < SMASH_FIRST_CODE || code > SMASH_LAST_CODE) continue;
        if (code == SMASH_LAST_CODE) {
            fill_block(level, cell, 0);
            continue;
        }
        for (int dy = 0; dy < BLOCK_HEIGHT; ++dy) {
            for (int dx = 0; dx < BLOCK_WIDTH; ++dx) {
                const int c = cell_column(cell) + dx;
                const int r = cell_row(cell) + dy;
                set_map_tile(level, 0, c, r, map_tile(level, 0, c, r) + SMASH_STEP);
            }
        }
        brick_smashes.cell[kept++] = cell;
    }
    brick_smashes.count = kept;
}

// A cell starts at frame 320 and moves up one code per step. After seven steps it reaches 327, and
// the next step empties it.
void update_crumbling_tiles() {
    int kept = 0;
    for (int i = 0; i < crumbling_tiles.count; ++i) {
        const int cell = crumbling_tiles.cell[i];
        if (!cell_block_in_map(level, cell, 1, 1)) continue;
        const int col = cell_column(cell);
        const int row = cell_row(cell);
        const int code = map_tile(level, 0, col, row);
        // A cell that no longer shows a crumbling frame has left the list.
        if (code < CRUMBLE_FIRST_CODE || code > CRUMBLE_LAST_CODE) continue;
        if (code == CRUMBLE_LAST_CODE) {
            set_map_tile(level, 0, col, row, 0);
            continue;
        }
        set_map_tile(level, 0, col, row, code + 1);
        crumbling_tiles.cell[kept++] = cell;
    }
    crumbling_tiles.count = kept;
}

// The column comes from the clamped x and the row from shift_down(y, 3). A spot within one column
// of an existing crack is refused, whatever its row, as is a 2x2 block that leaves the map.
void spawn_cracking_block(int x, int y, int timer) {
    if (cracking_blocks.count >= CRACK_CAPACITY) return;
    const int col = (x < 0 ? 0 : (x > CRACK_MAX_X ? CRACK_MAX_X : x)) / 8;
    const int row = shift_down(y, 3);
    for (int i = 0; i < cracking_blocks.count; ++i) {
        const int d = cracking_blocks.column[i] - col;
        if (d >= -1 && d <= 1) return;
    }
    if (!block_in_map(level, col, row, 2, 2)) return;
    const int i = cracking_blocks.count++;
    cracking_blocks.timer[i] = timer;
    cracking_blocks.column[i] = col;
    cracking_blocks.row[i] = row;
    set_map_tile(level, 0, col, row, CRACK_TOP_CODE);
    set_map_tile(level, 0, col + 1, row, CRACK_TOP_CODE + 1);
    set_map_tile(level, 0, col, row + 1, CRACK_BOTTOM_CODE);
    set_map_tile(level, 0, col + 1, row + 1, CRACK_BOTTOM_CODE + 1);
}

// The timer drops every call, and a crack whose timer reaches 0 closes at once; a timer of 1
// closes on the first call. Frames only advance when tile_anim_tick is 0.
void update_cracking_blocks() {
    int kept = 0;
    for (int i = 0; i < cracking_blocks.count; ++i) {
        const int timer = cracking_blocks.timer[i] - 1;
        if (timer <= 0) {
            close_crack(i);
            continue;
        }
        const int col = cracking_blocks.column[i];
        const int row = cracking_blocks.row[i];
        if (tile_anim_tick == 0) {
            for (int dx = 0; dx < 2; ++dx) {
                set_map_tile(level, 0, col + dx, row,
                             next_crack_frame(map_tile(level, 0, col + dx, row), CRACK_TOP_CODE));
                set_map_tile(
                    level, 0, col + dx, row + 1,
                    next_crack_frame(map_tile(level, 0, col + dx, row + 1), CRACK_BOTTOM_CODE));
            }
        }
        cracking_blocks.timer[kept] = timer;
        cracking_blocks.column[kept] = col;
        cracking_blocks.row[kept] = row;
        ++kept;
    }
    cracking_blocks.count = kept;
}

// Closes every crack at once, whatever its timer.
void restore_cracking_blocks() {
    for (int i = 0; i < cracking_blocks.count; ++i) close_crack(i);
    cracking_blocks.count = 0;
}

// plane selects marks0 or marks1. Cells are column-major, so dx steps by MAP_ROWS and dy by 1.
void clear_block_cells(LevelMap& map, int plane, int cell) {
    if (!cell_block_in_map(map, cell, BLOCK_WIDTH, BLOCK_HEIGHT)) return;
    uint16_t* marks = plane == 0 ? map.marks0 : map.marks1;
    for (int dx = 0; dx < BLOCK_WIDTH; ++dx) {
        for (int dy = 0; dy < BLOCK_HEIGHT; ++dy) marks[cell + dx * MAP_ROWS + dy] = 0;
    }
}
