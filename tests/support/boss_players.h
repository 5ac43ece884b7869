// Scripted players for the boss fights: before each frame of play each one looks at the boss
// and the heroine and chooses the pad buttons held in that frame.
#pragma once
#include <vector>

using HeldButtons = std::vector<int>;

// The first boss: she waits in its path and jumps so that it runs in under her while she is
// high, steers onto its head or a hopper's, goes after a boss that stands still, and shoots at
// its head from the air.
struct ZidedaPlayer {
    int jump_frames = 0;
    int rest_frames = 0;
    int target = 0;  // centre x she steers onto while high

    HeldButtons next();
};

// Bosses 1 to 5: she goes for the head: she jumps at it from close by and steers onto it while
// she is in the air, firing all the while, and keeps her distance while the boss is away or
// blinking after a hit.
struct HeadStomper {
    int jump_frames = 0;
    int rest_frames = 0;

    HeldButtons next();
};

// Bosses 1 to 5, with time for the boss to show what it does: after each blow she keeps away
// from it for a while, jumping on the spot once she is far enough (up where a boss aims at a
// heroine on a platform), then goes for its head again.
struct PatientStomper {
    static constexpr int WAIT_FRAMES = 400;
    HeadStomper stomper;
    int wait_frames = WAIT_FRAMES;
    int hit_points = 0;
    int jump_frames = 0;

    HeldButtons next();
};

// The last boss's chase: she runs right and jumps the gaps, hazards and walls ahead.
struct ChaseRunner {
    int jump_frames = 0;

    HeldButtons next();
};

// The player for the boss of the stage in play (boss_index).
struct BossFightPlayer {
    ZidedaPlayer first;
    PatientStomper middle;
    ChaseRunner chase;

    HeldButtons next();
};
