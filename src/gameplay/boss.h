// The world's boss: its state record, its set-up, the hit masks, the damage rule with its
// phases and defeat, the boss shots, the arena blocks and the per-frame AI dispatch.
#pragma once
#include <cstdint>

#include "gameplay/boss_masks.h"
#include "platform/video.h"

// The seven bosses by boss_index, one per world.
enum BossId {
    NO_BOSS = -1,  // an ordinary stage
    ZIDEDA = 0,    // runs from wall to wall and hides behind its hoppers
    ZURAV = 1,     // throws curving blades and charges; platforms come and go
    ZAVUZUV = 2,   // aimed shots, a close attack, and a storm when it rages
    VORUVOD = 3,   // stomps cracks into the floor and leaps across the arena
    VAZEDOR = 4,   // sways as it walks, strikes from afar, roars down rocks and burrows
    VEZOD = 5,     // throws bouncing shots and jumps
    RIVUDI = 6,    // chases the heroine through its long stage
};
constexpr int BOSS_COUNT = RIVUDI + 1;

// The boss's state: its pose, which picks its frames in boss_geometry and its hit masks.
enum BossPose {
    POSE_IDLE = 1,
    POSE_WALK = 2,
    // The action chosen near the heroine: ZIDEDA's close attack (it brakes), ZURAV's charge,
    // ZAVUZUV's close attack, VORUVOD's near stomp, VAZEDOR's roar (rocks, then it burrows),
    // RIVUDI's lunge. VEZOD's throw: it lets the shot held since its wind-up go as this pose
    // ends, and its near attack is the same pose.
    POSE_NEAR_ACTION = 3,
    // The action chosen from afar: ZIDEDA's charge (it keeps its speed into the wall margin),
    // ZURAV's throw, ZAVUZUV's aimed shot, VORUVOD's stomp, VAZEDOR's strike, and VEZOD's
    // wind-up of its far throw, which goes on to POSE_NEAR_ACTION.
    POSE_FAR_ACTION = 4,
    // The boss's own scripted sequence: ZURAV and ZAVUZUV leave the arena and come back,
    // VORUVOD leaps or sends its floor wave, VAZEDOR burrows, VEZOD drops in or jumps.
    // ZIDEDA and RIVUDI never take it.
    POSE_OWN_SEQUENCE = 5,
};

// ZIDEDA's hoppers: none, a release due at its next frame facing left, or hoppers alive.
enum HopperPhase { HOPPERS_NONE = 0, HOPPERS_DUE = 1, HOPPERS_ALIVE = 2 };

// The arenas of the bosses but RIVUDI are one screen, which does not scroll.
constexpr int ARENA_W = SCREEN_W;
// ZAVUZUV's rage: past this many calls of its walk with the heroine above it, it rests,
// bursts out of the arena and comes back calm.
constexpr int RAGE_LIMIT = 300;

struct BossState {
    int32_t x;
    int32_t y;
    int32_t fine_x;  // x * 16; RIVUDI: its progress in half pixels
    int32_t home_y;  // y standing on the floor; RIVUDI: its lead in quarter pixels
    int32_t state;   // a BossPose
    int32_t state_time;
    int32_t facing;  // 1 left, 0 right
    int32_t speed;
    int32_t flash;  // hit blink; 128 after the defeat (the death countdown)
    int32_t hit_points;
    int32_t width;
    int32_t height;
    int32_t attack_timer;
};

constexpr int BOSS_STEP_FRAMES = 10;
constexpr int LUNGE_STEP_FRAMES = 6;  // RIVUDI's lunge steps faster
// VEZOD's jump is its own sequence counted up from here to 0.
constexpr int VEZOD_JUMP_START = -10;
constexpr int BOSS_DEATH_COUNTDOWN = 128;
constexpr int BOSS_HIT_FLASH = 32;
constexpr int BOSS_SPARKLE_LIFE = 6;

extern BossState boss;
extern int boss_index;  // a BossId; NO_BOSS in ordinary stages
extern int boss_timer;  // per-boss clock; also the hold of the death fade
extern int boss_anim_timer;
extern int boss_aggression;       // walking speed limit
extern int boss_phase_threshold;  // hit points at or below which the next phase begins
extern int boss_health_bar;       // the drawn bar, eased down towards hit_points
extern int boss_rage;
extern int boss_target_x;
// ZIDEDA's hopper phase (a HopperPhase); it takes no shot damage while it is not HOPPERS_NONE.
extern int boss_substate;
extern int flash_timer;  // the screen flash of a storm or a boss defeat
// The hit masks of the current boss's frames (set up with the boss).
extern const BossMaskSet* boss_mask_set;

// boss_index names one of the bosses (it is NO_BOSS outside boss stages).
bool boss_known();
// The boss takes a pose from its first frame, with the normal step length.
void start_boss_state(int state);
// ZAVUZUV rests in its rage (POSE_IDLE past RAGE_LIMIT): the view shakes, its animation runs
// at double pace and its burst comes when its attack timer runs out.
bool zavuzuv_rests_in_rage();
// Sets up the boss of the current level_position and loads its graphics.
void setup_boss();
// Mask value of the boss's current frame at a level point: 0 nothing, 1 body, 2 weak spot.
// variant 1 is the second frame that VAZEDOR's strike is tested with.
int boss_mask_at(int px, int py, int variant);
// One hit on the boss.
void damage_boss(int amount);
// Sparkle spiral around the boss; also clears enemy slots 0 to 7.
void spawn_boss_burst();
// One boss shot from the boss's front edge, or from its middle for a burst.
void spawn_boss_shot(int dx, int dy, int burst);
// ZAVUZUV's escape: burst, a fan of straight shots, and it leaves the arena.
void fire_boss_burst(int up_shot);
// Moves the boss shots and tests them against the heroine.
void update_boss_shots();
// The small block structures of the arenas of ZURAV and ZAVUZUV (level's main plane only).
void place_arena_blocks(int column, int row);
void clear_arena_blocks(int column, int row);
// The boss's own AI for this frame.
void update_boss_ai();
// Frame count of a pose POSE_IDLE to POSE_FAR_ACTION of the current boss; 0 for any other.
int boss_state_frame_count(int state);
