// The patrol walk that ZURAV, ZAVUZUV, VORUVOD, VAZEDOR and VEZOD share: the boss speeds up towards
// a turn point, brakes once its centre has passed it, turns and draws a new turn point on the other
// side.
#pragma once

// What the AI sees of the boss and the heroine at the start of its call.
struct PatrolView {
    int cx;           // the boss's centre at the start of the frame
    int hx;           // the heroine's x with its lowest bit cleared, 0 left of the map
    int d;            // |cx - hx|
    bool facing_her;  // hx on the side the boss faces
    bool facing_away;
};

PatrolView look_at_heroine();
// Moves the boss by step (the walking speed, or VAZEDOR's gait) along its facing.
void move_on_patrol(int step);
// Brakes past the turn point, else speeds up towards boss_aggression; true when past it.
bool adjust_patrol_speed(const PatrolView& view);
// Past the turn point: once the boss stands it turns and draws its next turn point.
void finish_patrol_turn();
// One call of the walk: moves by step, brakes or speeds up, and past the turn point turns once
// the boss stands. True when it was past the turn point: the boss chooses no action then.
bool walk_patrol(const PatrolView& view, int step);
// The turn point of the current boss for a turn to the given facing.
int draw_turn_point(int facing);
// rand() mod 100 with the signed remainder.
int draw_chance();
// The heroine stands on the ground (neither rising nor falling).
bool heroine_on_ground();
