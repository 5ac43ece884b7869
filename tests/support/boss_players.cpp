/*
 * Scripted pad input for boss fights. Each next() reads the shared game state (player, boss,
 * enemies, jump_velocity, fall_speed, level tiles) and its own counters, and returns the buttons
 * for one frame. A jump is a count of frames with PAD_JUMP held. ZidedaPlayer and HeadStomper
 * follow it with two frames without jump, so the button is released before the next press.
 * BossFightPlayer picks the player by boss_index.
 */
#include "support/boss_players.h"

#include <cstdlib>

#include "gameplay/blocks.h"
#include "gameplay/boss.h"
#include "gameplay/contacts.h"
#include "gameplay/enemies.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/input.h"
#include "platform/tile_tables.h"

namespace {

enum Move { STAND, JUMP, JUMP_FIRE, JUMP_LEFT, JUMP_RIGHT, LEFT, RIGHT };

HeldButtons buttons_of(Move move) {
    switch (move) {
        case JUMP:
            return {PAD_JUMP};
        case JUMP_FIRE:
            return {PAD_JUMP, PAD_FIRE};
        case JUMP_LEFT:
            return {PAD_JUMP, PAD_LEFT};
        case JUMP_RIGHT:
            return {PAD_JUMP, PAD_RIGHT};
        case LEFT:
            return {PAD_LEFT};
        case RIGHT:
            return {PAD_RIGHT};
        default:
            // STAND holds no buttons.
            return {};
    }
}

// Centre x of the nearest live enemy among the first 8 slots, or -1 when none has kind > 0. An
// enemy at x = 100 seen from 130 gives centre 112 and gap 18.
int hopper_centre(int from) {
    int best = -1, best_gap = 1000;
    for (int k = 0; k < 8; k++) {
        if (enemies[k].kind <= 0) continue;
        const int gap = std::abs(enemies[k].x + 12 - from);
        if (gap < best_gap) best_gap = gap, best = enemies[k].x + 12;
    }
    return best;
}

// A 4-pixel dead zone either side: target 100 with centre 103 gives up.
Move steer(int target, int centre, Move up, Move left, Move right) {
    if (target > centre + 4) return right;
    if (target < centre - 4) return left;
    return up;
}

Move next_zideda_move(ZidedaPlayer& p) {
    // A jump still counting down is not grounded, even at zero vertical speed.
    const bool grounded = p.jump_frames == 0 && jump_velocity == 0 && fall_speed == 0;
    const int centre = player.x + 12;
    const int boss_centre = boss.x + boss.width / 2;
    auto start_jump = [&](int aim) {
        p.jump_frames = 30;
        p.target = aim;
        return steer(p.target, centre, JUMP, JUMP_LEFT, JUMP_RIGHT);
    };
    if (p.rest_frames > 0) {
        p.rest_frames--;
        return STAND;
    }
    if (p.jump_frames > 0) {
        if (--p.jump_frames == 0) p.rest_frames = 2;
        // A jump started with no target picks the boss centre once player.y + 21 is above boss.y +
        // 15.
        if (player.y + 21 < boss.y + 15 && p.target == 0) p.target = boss_centre;
        // Level with its head on the way up or down, she shoots when she faces it.
        const bool facing_it =
            (player.facing == 1) == (boss_centre < centre) && player.y >= 147 && player.y <= 156;
        // Target 0 means no steering: she goes straight up.
        if (p.target == 0) return facing_it ? JUMP_FIRE : JUMP;
        return steer(p.target, centre, JUMP, JUMP_LEFT, JUMP_RIGHT);
    }
    if (!grounded) return STAND;
    // Hoppers first: the boss waits for them.
    const int hopper = boss_substate == 2 ? hopper_centre(centre) : -1;
    if (hopper >= 0) {
        const int gap = std::abs(hopper - centre);
        if (gap < 40) return start_jump(hopper);
        return hopper > centre ? RIGHT : LEFT;
    }
    const int distance = boss_centre - centre;
    const int gap = std::abs(distance);
    // While the boss flashes she backs off if she is within 60 pixels, and stands otherwise.
    if (boss.flash != 0) return gap < 60 ? (distance > 0 ? LEFT : RIGHT) : STAND;
    if (boss.speed == 0) {
        // A boss that stands still is climbed from its side.
        if (gap > 64) return distance > 0 ? RIGHT : LEFT;
        if (gap > 40) return start_jump(boss_centre);
        return distance > 0 ? LEFT : RIGHT;
    }
    const bool coming = boss.facing == 1 ? distance > 0 : distance < 0;
    // An approaching boss 50 to 90 pixels away gets a straight jump with no target, so it can run
    // in under her before she steers.
    if (coming && gap > 50 && gap < 90) {
        p.jump_frames = 30;
        p.target = 0;
        return JUMP;
    }
    if (gap < 50) return distance > 0 ? LEFT : RIGHT;
    if (coming) return STAND;
    // With the boss going away, she walks toward x = 160.
    return centre < 160 ? RIGHT : LEFT;
}

// -1 stands for no direction and goes into HeldButtons as it is.
int toward(int from, int to) {
    if (to > from + 4) return PAD_RIGHT;
    if (to < from - 4) return PAD_LEFT;
    return -1;
}

// Whether the floor line ahead of the running heroine has a gap, a hazard or a wall in it.
bool obstacle_ahead() {
    // Three columns 0, 8 and 16 pixels past player.x + 24, in 8-pixel tiles: player.x = 100 checks
    // columns 15, 16 and 17. The row-24 tile must be solid, and the tiles of rows 22 and 23 must
    // not be.
    for (int ahead = 0; ahead <= 16; ahead += 8) {
        const int col = (player.x + 24 + ahead) >> 3;
        if (map_class(level, 0, col, 24) != TILE_SOLID) return true;
        if (map_class(level, 0, col, 22) == TILE_SOLID ||
            map_class(level, 0, col, 23) == TILE_SOLID)
            return true;
    }
    return false;
}

}  // namespace

HeldButtons ZidedaPlayer::next() {
    return buttons_of(next_zideda_move(*this));
}

HeldButtons HeadStomper::next() {
    const int centre = player.x + 12;
    const int boss_centre = boss.x + boss.width / 2;
    const int distance = boss_centre - centre;
    const bool grounded = jump_velocity == 0 && fall_speed == 0;
    if (rest_frames > 0) {
        rest_frames--;
        // Fire stays held while jump is released.
        return {PAD_FIRE};
    }
    if (jump_frames > 0) {
        if (--jump_frames == 0) rest_frames = 2;
        return {PAD_JUMP, PAD_FIRE, toward(centre, boss_centre)};
    }
    if (!grounded) return {PAD_FIRE, toward(centre, boss_centre)};
    // She treats the boss as away when boss.state is 5, when it flashes, or when boss.x is 320 or
    // more.
    const bool away = boss.state == 5 || boss.flash != 0 || boss.x >= 320;
    if (away) {
        const int gap = std::abs(distance);
        // She backs off while within 72 pixels, and holds nothing further out.
        return {gap < 72 ? (distance > 0 ? PAD_LEFT : PAD_RIGHT) : -1};
    }
    // Within 100 pixels she starts a 30-frame jump, steered toward the boss.
    if (std::abs(distance) < 100) {
        jump_frames = 30;
        return {PAD_JUMP, toward(centre, boss_centre)};
    }
    return {PAD_FIRE, toward(centre, boss_centre)};
}

HeldButtons PatientStomper::next() {
    // Any drop in boss.hit_points since the last frame restarts the wait. On the first call
    // hit_points is 0, so the starting wait_frames applies.
    if (boss.hit_points < hit_points) wait_frames = WAIT_FRAMES;
    hit_points = boss.hit_points;
    // After the wait she hands over to stomper, whose counters carry on from where they stopped.
    if (wait_frames == 0) return stomper.next();
    wait_frames--;
    const int distance = boss.x + boss.width / 2 - (player.x + 12);
    // She walks away until she is 140 pixels off, then holds no direction.
    const int away = std::abs(distance) >= 140 ? -1 : distance > 0 ? PAD_LEFT : PAD_RIGHT;
    const bool grounded = jump_velocity == 0 && fall_speed == 0;
    if (jump_frames > 0) {
        jump_frames--;
        return {PAD_JUMP, away};
    }
    // The jump is armed here and held from the next frame, so the button is released for this
    // frame.
    if (grounded) jump_frames = 30;
    return {away};
}

HeldButtons ChaseRunner::next() {
    if (jump_frames > 0) {
        jump_frames--;
        return {PAD_JUMP, PAD_RIGHT};
    }
    // A jump is only decided on the ground, and then held for 24 frames.
    if (jump_velocity == 0 && fall_speed == 0 && obstacle_ahead()) {
        jump_frames = 24;
        return {PAD_JUMP, PAD_RIGHT};
    }
    return {PAD_RIGHT};
}

HeldButtons BossFightPlayer::next() {
    // Boss 0 gets ZidedaPlayer and boss 6 ChaseRunner; every other index gets PatientStomper. Each
    // keeps its own counters.
    if (boss_index == 0) return first.next();
    if (boss_index == 6) return chase.next();
    return middle.next();
}
