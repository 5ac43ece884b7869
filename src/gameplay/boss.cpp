// The world's boss: set-up, hit masks, damage and phases, shots, arena blocks and the AI
// dispatch.
#include "gameplay/boss.h"

#include "gameplay/attempt.h"
#include "gameplay/boss_ai.h"
#include "gameplay/boss_data.h"
#include "gameplay/contacts.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/trig_tables.h"

// Boss state shared with the AI, the contacts and the stage set-up; setup_boss fills it for each
// boss stage.
BossState boss{};
int boss_index = NO_BOSS;
int boss_timer = 0;
int boss_anim_timer = 0;
int boss_aggression = 0;
// Hit points at or below which the next phase starts; each phase lowers it by 4 * PARAM_BAR_STEP.
int boss_phase_threshold = 0;
int boss_health_bar = 0;
int boss_rage = 0;
int boss_target_x = 0;
int boss_substate = HOPPERS_NONE;
int flash_timer = 0;
// Stays null until setup_boss runs; boss_mask_at answers 0 while it is null.
const BossMaskSet* boss_mask_set = nullptr;

constexpr int STORM_FLASH = 60;
constexpr int BURST_SPARKLES = 48;
constexpr int BURST_ENEMY_SLOTS = 8;
constexpr int ZURAV_SHOT_LIFE = 63;

// Relies on the boss constants running from ZIDEDA to RIVUDI in order.
bool boss_known() {
    return boss_index >= ZIDEDA && boss_index <= RIVUDI;
}

void start_boss_state(int state) {
    boss.state = state;
    boss.state_time = 0;
    boss_anim_timer = BOSS_STEP_FRAMES;
}

bool zavuzuv_rests_in_rage() {
    return boss_index == ZAVUZUV && boss.state == POSE_IDLE && boss_rage > RAGE_LIMIT;
}

// The geometry row holds a pair per state starting at GEOMETRY_STATES, and the second value of
// each pair is the frame count. Unknown bosses and states give 0.
int boss_state_frame_count(int state) {
    if (!boss_known() || state < POSE_IDLE || state > POSE_FAR_ACTION) return 0;
    return boss_geometry[boss_index][GEOMETRY_STATES + 2 * (state - POSE_IDLE) + 1];
}

// Where each boss stands when its stage begins: fine x, floor y, turn point and walking limit
// (-1 leaves the value as it was).
struct BossPlacement {
    int floor;  // y + height of the boss standing on its floor
    int target_x;
    int aggression;
};
// Indexed by boss_index. A target_x of -1 keeps the old value, -2 means width/2 + 48 (a 64-wide
// boss gets 80), and -3 means width + 24. An aggression of -1 is likewise kept.
static constexpr BossPlacement placements[BOSS_COUNT] = {
    {224, -1, -1}, {192, 32, 16}, {192, 32, 20}, {184, -2, 24},
    {192, 32, 20}, {192, -3, 24}, {192, -1, 36},
};

// The boss starts at the arena's right edge with fine_x at 16 sub-steps per pixel. Width and
// height must already be set, because x and y are derived from them.
static void place_boss() {
    const BossPlacement& p = placements[boss_index];
    boss.x = ARENA_W - boss.width;
    boss.speed = 0;
    boss.fine_x = boss.x * 16;
    boss.y = boss.home_y = p.floor - boss.height;
    if (p.target_x == -2) {
        boss_target_x = boss.width / 2 + 48;
    } else if (p.target_x == -3) {
        boss_target_x = boss.width + 24;
    } else if (p.target_x >= 0) {
        boss_target_x = p.target_x;
    }
    if (p.aggression >= 0) boss_aggression = p.aggression;
    if (boss_index == RIVUDI) {
        boss.x = boss.fine_x = boss.home_y = 0;
        boss.y = 192 - boss.height;
    }
}

// Positions up to 62 map to position / 9; later ones count from the ending position. Example: 20
// gives 2, and 65 gives 2 again. Out-of-range results are clamped to the known bosses.
void setup_boss() {
    int index = level_position <= LAST_BOSS_POSITION ? level_position / STAGES_PER_WORLD
                                                     : level_position - ENDING_POSITION;
    // Positions past the table still meet a boss the game has.
    boss_index = index < ZIDEDA ? ZIDEDA : index > RIVUDI ? RIVUDI : index;
    boss_mask_set = &boss_hit_masks[boss_index];
    boss.width = boss_geometry[boss_index][GEOMETRY_WIDTH];
    boss.height = boss_geometry[boss_index][GEOMETRY_HEIGHT];
    load_boss_graphics();
    place_boss();
    boss.hit_points = boss_param(PARAM_HIT_POINTS);
    boss_health_bar = boss.hit_points;
    // The first phase starts after 4 * PARAM_BAR_STEP points of damage.
    boss_phase_threshold = boss.hit_points - 4 * boss_param(PARAM_BAR_STEP);
    boss.attack_timer = boss_param(PARAM_COOLDOWN);
    boss.flash = 0;
    boss.facing = 1;
    boss.state = POSE_IDLE;
    boss.state_time = 0;
    boss_substate = HOPPERS_NONE;
    boss_anim_timer = 1;  // the first step comes on the first frame
    boss_rage = 0;
    boss_timer = 0;
}

// The step of VEZOD's own-sequence frames that its masks follow: the landing frame once it has
// dropped in, and the three jump frames while its jump time is negative.
static int vezod_own_step(int t) {
    // Examples: t 10 gives step 2, t -9 gives 1, t -5 gives 2, and t -3 gives 3. boss_mask_at only
    // asks for t above 8 or below 0.
    if (t > 8) return 2;
    if (t <= -8) return 1;
    if (t <= -4) return 2;
    return 3;
}

// Frame of boss_frames whose mask answers for the boss now; -1 when none does.
static int boss_mask_frame(int variant) {
    const int t = boss.state_time;
    const int state = boss.state;
    if (boss_index == VEZOD && state == POSE_OWN_SEQUENCE) {
        const int u = vezod_own_step(t);
        return boss.facing == 1 ? 8 + u : boss_frame_count + 8 + 3 - u;
    }
    if (state < POSE_IDLE || state > POSE_FAR_ACTION) return -1;
    const int first = boss_state_first_frame(state);
    const int half = boss_frame_count;
    if (boss_index == VAZEDOR) {
        if (boss.facing == 1) return first + t + 1 - variant;
        // VAZEDOR's mirrored steps: t 0 → 4, t 1 → 3, t 2 → variant, and later t → variant + 8 -
        // t.
        const int u = t <= 1 ? 4 - t : t == 2 ? variant : variant + 8 - t;
        return half + first + u;
    }
    int u = t;
    if (boss_index == ZIDEDA) {
        // ZIDEDA holds step 3 until its state time reaches 3.
        u = t >= 3 ? t : 3;
    } else if (boss_index == ZURAV) {
        u = t <= 1 ? t : t <= 5 ? 2 : 3;
    }
    return boss.facing == 1 ? first + u : half + first + 3 - u;
}

// Returns the boss's mask cell under the arena point (px, py); 0 means no hit. There is no hit
// while the boss flashes, which includes its death countdown. The own sequence gives none either,
// except VEZOD's jump and landing.
int boss_mask_at(int px, int py, int variant) {
    if (!boss_known() || !boss_mask_set || !boss_mask_set->cells) return 0;
    if (boss.state == POSE_OWN_SEQUENCE &&
        !(boss_index == VEZOD && (boss.state_time > 8 || boss.state_time < 0)))
        return 0;
    if (boss.flash > 0) return 0;
    // Points outside the frame box are nothing, whatever the cell arithmetic would give.
    if (px < boss.x || py < boss.y || px >= boss.x + boss.width || py >= boss.y + boss.height)
        return 0;
    const int cells = boss_mask_set->cells_per_row;
    const int column = (px - boss.x) / BOSS_MASK_CELL_SIZE;
    const int row = (py - boss.y) / BOSS_MASK_CELL_SIZE;
    if (column >= cells || row >= cells) return 0;
    const int frame = boss_mask_frame(variant);
    if (frame < 0 || frame >= boss_mask_set->frame_count) return 0;
    // Masks are stored frame after frame, each a square of cells_per_row by cells_per_row cells,
    // in row-major order.
    return boss_mask_set->cells[(frame * cells + row) * cells + column];
}

// ZIDEDA never gets here from damage_boss, so only RIVUDI takes the default branch.
static void begin_phase() {
    boss_phase_threshold -= 4 * boss_param(PARAM_BAR_STEP);
    switch (boss_index) {
        case ZURAV:
            spawn_particle_ring();
            boss_aggression += 3;
            start_boss_state(POSE_OWN_SEQUENCE);
            boss.x = ARENA_W;
            boss.fine_x = ARENA_W * 16;
            break;
        case ZAVUZUV:
            fire_boss_burst(0);
            boss_aggression += 3;
            break;
        case VORUVOD:
            spawn_boss_burst();
            start_boss_state(POSE_OWN_SEQUENCE);
            // x is drawn from 48 up to 319 - width; a 64-wide boss lands in 48..255.
            boss.x = game_rand() % (272 - boss.width) + 48;
            boss.fine_x = boss.x * 16;
            boss_target_x = (game_rand() & 7) < 4 ? 1 : -1;  // the floor wave's direction
            boss_aggression += 4;
            break;
        case VAZEDOR:
            boss_aggression += 4;
            start_boss_state(POSE_OWN_SEQUENCE);
            break;
        case VEZOD:
            spawn_boss_burst();
            boss_aggression += 4;
            start_boss_state(POSE_OWN_SEQUENCE);
            break;
        default:
            boss.flash = BOSS_HIT_FLASH;
            break;
    }
}

// A flashing boss takes no damage. The bar first keeps the hit points from before the hit.
// Example: 10 hit points and threshold 6; a hit of 3 leaves 7 and flashes, then a hit of 2 leaves
// 5, starts a phase and drops the threshold to 2.
void damage_boss(int amount) {
    if (boss.flash != 0) return;
    boss_health_bar = boss.hit_points;
    if (boss.hit_points <= amount) {
        boss.hit_points = 0;
        boss.flash = BOSS_DEATH_COUNTDOWN;
        if (boss_index == ZURAV) {
            spawn_particle_ring();
        } else {
            spawn_boss_burst();
        }
        return;
    }
    boss.hit_points -= amount;
    if (boss_index == ZIDEDA || boss.hit_points > boss_phase_threshold) {
        boss.flash = BOSS_HIT_FLASH;
        return;
    }
    begin_phase();
}

// The first eight enemy slots are emptied with a sparkle each. Then 48 sparkles are laid out with
// the angle index stepping by 24 (wrapped to 0..511) and the distance growing with i, so they form
// a spiral out of the boss's centre.
void spawn_boss_burst() {
    const int cx = boss.x + boss.width / 2;
    const int cy = boss.y + boss.height / 2;
    for (int i = 0; i < BURST_SPARKLES; i++) {
        if (i < BURST_ENEMY_SLOTS) {
            enemies[i].kind = 0;
            spawn_sparkle(enemies[i].x + 12, enemies[i].y + 8, BOSS_SPARKLE_LIFE);
        }
        const int a = (24 * i) & 511;
        spawn_sparkle(cx + ((i * cosine_table[a]) >> 10), cy + ((i * sine_table[a]) >> 10),
                      BOSS_SPARKLE_LIFE);
    }
}

// Nothing is added when the list is full. A burst shot starts from x + w/2; any other shot is
// centred on the boss's front edge for its facing. x0 holds VEZOD's bounce phase (from 0) and the
// start x for every other boss.
void spawn_boss_shot(int dx, int dy, int burst) {
    BossShotList& list = boss_shots;
    if (list.count < 0 || list.count >= BOSS_SHOT_CAPACITY) return;
    const int w = boss_param(PARAM_WEAPON_W);
    const int n = list.count++;
    if (burst) {
        list.x[n] = boss.x + w / 2;
    } else {
        list.x[n] = boss.x + (boss.facing == 1 ? 0 : boss.width) - w / 2;
    }
    list.y[n] = boss.y + boss_param(PARAM_WEAPON_Y);
    list.dx[n] = dx;
    list.dy[n] = dy;
    list.x0[n] = boss_index == VEZOD ? 0 : list.x[n];
    list.y0[n] = list.y[n];
    list.age[n] = 0;
}

// y0 = 0 marks the shot as straight, so move_boss_shot moves ZAVUZUV's burst shots in a line and
// not as aimed shots.
static void spawn_straight_shot(int dx, int dy) {
    const int before = boss_shots.count;
    spawn_boss_shot(dx, dy, 1);
    if (boss_shots.count > before) boss_shots.y0[before] = 0;
}

// Four or five straight shots go out, then the boss moves off to ARENA_W, its rage is cleared and
// the storm flash starts.
void fire_boss_burst(int up_shot) {
    spawn_boss_burst();
    const int s = boss_param(PARAM_SHOT_SPEED);
    spawn_straight_shot(-s, 0);
    spawn_straight_shot(-s, -s);
    if (up_shot) spawn_straight_shot(0, -s);
    spawn_straight_shot(s, 0);
    spawn_straight_shot(s, -s);
    start_boss_state(POSE_OWN_SEQUENCE);
    flash_timer = STORM_FLASH;
    boss_rage = 0;
    boss.x = ARENA_W;
    boss.fine_x = ARENA_W * 16;
    play_sound(SND_THUNDER6);
}

// ZAVUZUV's aimed shot speeds up along its direction and follows the heroine's height, never
// diving below y 160.
static void move_aimed_shot(int i) {
    // Vertical speed changes by one per frame toward the heroine's y, held within -8..8, and the
    // shot moves dy >> 3 pixels. Level with her, dy eases back toward 0. Once below y 159 while
    // she is lower, the shot is pinned at 160.
    BossShotList& s = boss_shots;
    if (s.dx[i] < 64) s.dx[i]++;
    const int py = player.y;
    if (s.y[i] < py) {
        if (s.y[i] > 159) {
            s.y[i] = 160;
            s.dy[i] = 0;
        } else if (s.dy[i] < 8) {
            s.dy[i]++;
        }
    } else if (s.y[i] == py) {
        s.dy[i] += s.dy[i] > 0 ? -1 : s.dy[i] < 0 ? 1 : 0;
    } else if (s.dy[i] > -8) {
        s.dy[i]--;
    }
    s.x[i] += s.x0[i] * (s.dx[i] >> 4);
    s.y[i] += s.dy[i] >> 3;
}

static void move_boss_shot(int i) {
    BossShotList& s = boss_shots;
    const int age = s.age[i];
    if (boss_index == ZURAV) {
        // The shot turns on a circle through the wrapped angle 384 - age, and its radius grows as
        // age + 96. dx and dy scale and mirror the offsets from (x0, y0).
        const int k = age + 96;
        const int a = ((384 - age) % 512 + 512) % 512;
        s.x[i] = s.x0[i] - s.dx[i] * ((cosine_table[a] * k) >> 10);
        s.y[i] = s.y0[i] + s.dy[i] * (((sine_table[a] + 1024) * k) >> 10);
    } else if (boss_index == ZAVUZUV && s.y0[i] != 0) {
        move_aimed_shot(i);
    } else if (boss_index == VEZOD) {
        if (s.dx[i] == 0) return;  // still held by the boss
        // x0 is the phase in the 128-entry bounce_arc table; it steps by 3 and wraps to 0 past
        // 127.
        s.y[i] = s.y0[i] - bounce_arc[s.x0[i] & 127];
        s.x[i] += s.dx[i];
        s.x0[i] += 3;
        if (s.x0[i] > 127) s.x0[i] = 0;
    } else {
        s.x[i] += s.dx[i];
        s.y[i] += s.dy[i];
    }
}

// A shot leaves once it is a full width past the left edge, at or past ARENA_W, or a full height
// above the top. ZURAV's shots also end after 63 frames.
static bool shot_stays(int i, int age_before) {
    const BossShotList& s = boss_shots;
    if (s.x[i] <= -boss_param(PARAM_WEAPON_W) || s.x[i] >= ARENA_W) return false;
    if (s.y[i] <= -boss_param(PARAM_WEAPON_H)) return false;
    return boss_index != ZURAV || age_before < ZURAV_SHOT_LIFE;
}

static void copy_shot(int from, int to) {
    BossShotList& s = boss_shots;
    s.x[to] = s.x[from];
    s.y[to] = s.y[from];
    s.dx[to] = s.dx[from];
    s.dy[to] = s.dy[from];
    s.x0[to] = s.x0[from];
    s.y0[to] = s.y0[from];
    s.age[to] = s.age[from];
}

// The shot's box is shrunk by 4 on each side and tested against the heroine's box, x+4..x+20 by
// y..y+24.
static bool shot_touches_heroine(int i) {
    const BossShotList& s = boss_shots;
    const int w = boss_param(PARAM_WEAPON_W), h = boss_param(PARAM_WEAPON_H);
    const int left = s.x[i] + 4, right = s.x[i] + w - 4;
    const int top = s.y[i] + 4, bottom = s.y[i] + h - 4;
    return left <= player.x + 20 && player.x + 4 <= right && top <= player.y + 24 &&
           player.y <= bottom;
}

// Only the first touching shot acts in a frame. A protected heroine loses 2 unless she is
// invulnerable; otherwise she dies.
static void test_shots_on_heroine() {
    if (dying) return;
    for (int i = 0; i < boss_shots.count; i++) {
        if (!shot_touches_heroine(i)) continue;
        if (player_protected()) {
            if (player.invulnerable == 0) damage_player(2);
        } else {
            start_player_death(0, 0);
        }
        return;
    }
}

void update_boss_shots() {
    BossShotList& s = boss_shots;
    // A count outside 0..capacity is reset to 0 before any shot is read.
    if (s.count < 0 || s.count > BOSS_SHOT_CAPACITY) s.count = 0;
    if (boss.hit_points < 1) {
        s.count = 0;
        return;
    }
    int kept = 0;
    for (int i = 0; i < s.count; i++) {
        const int age_before = s.age[i];
        move_boss_shot(i);
        // The age from before the move is tested, so a ZURAV shot still moves on the frame its age
        // reaches 63. Survivors are packed to the front.
        if (!shot_stays(i, age_before)) continue;
        s.age[i]++;
        if (kept != i) copy_shot(i, kept);
        kept++;
    }
    s.count = kept;
    test_shots_on_heroine();
}

// Cells of an arena structure: three columns by two rows, and ZAVUZUV's wider one with a top
// at column 18 (0 = a cell the structure leaves alone).
struct ArenaCell {
    int dc, dr;
    uint16_t zurav, zavuzuv;
};
static constexpr ArenaCell arena_cells[6] = {
    {0, 0, 67, 67},  {1, 0, 111, 69}, {2, 0, 68, 68},
    {0, 1, 113, 65}, {1, 1, 74, 114}, {2, 1, 114, 66},
};
struct WideCell {
    int dc, dr;
    uint16_t code;
};
static constexpr WideCell zavuzuv_wide_cells[10] = {
    {1, -1, 149}, {2, -1, 150}, {0, 0, 67},  {1, 0, 70},  {2, 0, 71},
    {3, 0, 68},   {0, 1, 65},   {1, 1, 114}, {2, 1, 115}, {3, 1, 66},
};
constexpr int ZAVUZUV_WIDE_COLUMN = 18;

// Writes plane-0 codes only, at the column-major index; cells outside the map are skipped.
static void put_arena_cell(int column, int row, uint16_t code) {
    if (column < 0 || column >= MAP_MAX_COLUMNS || row < 0 || row >= MAP_ROWS) return;
    level.tiles0[column * MAP_ROWS + row] = code;
}

// ZAVUZUV at column 18 uses its wider pattern, which reaches one row above row. Clearing writes 0
// to exactly the cells that placing fills. Bosses other than ZURAV and ZAVUZUV leave the map
// unchanged.
static void write_arena_blocks(int column, int row, bool place) {
    if (boss_index == ZAVUZUV && column == ZAVUZUV_WIDE_COLUMN) {
        for (const WideCell& c : zavuzuv_wide_cells)
            put_arena_cell(column + c.dc, row + c.dr, place ? c.code : 0);
        return;
    }
    if (boss_index != ZURAV && boss_index != ZAVUZUV) return;
    for (const ArenaCell& c : arena_cells) {
        const uint16_t code = boss_index == ZURAV ? c.zurav : c.zavuzuv;
        put_arena_cell(column + c.dc, row + c.dr, place ? code : 0);
    }
}

void place_arena_blocks(int column, int row) {
    write_arena_blocks(column, row, true);
}

void clear_arena_blocks(int column, int row) {
    write_arena_blocks(column, row, false);
}

void update_boss_ai() {
    if (boss.hit_points == 0 || !boss_known()) return;
    // While the heroine dies the boss finishes its current action and rests, but an own sequence
    // is left to run to its end.
    if (dying) {
        // The boss finishes what it is doing and then rests; its own sequence runs to its end.
        if (boss.state != POSE_IDLE && boss.state != POSE_OWN_SEQUENCE &&
            boss.state_time >= boss_state_frame_count(boss.state)) {
            start_boss_state(POSE_IDLE);
            boss_timer = 0;
            boss.attack_timer = 0;
            boss.speed = 0;
        }
        return;
    }
    switch (boss_index) {
        case ZIDEDA:
            update_boss0();
            // ZIDEDA's pixel x follows its fine x, at 16 sub-steps per pixel, after each update.
            boss.x = boss.fine_x >> 4;
            break;
        case ZURAV:
            update_boss1();
            break;
        case ZAVUZUV:
            update_boss2();
            break;
        case VORUVOD:
            update_boss3();
            break;
        case VAZEDOR:
            update_boss4();
            break;
        case VEZOD:
            update_boss5();
            break;
        default:
            update_boss6();
            break;
    }
}
