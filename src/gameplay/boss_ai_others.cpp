// The AIs of bosses 1 to 5: each of them stands in its arena and rests after any action.
#include "gameplay/boss.h"
#include "gameplay/boss_ai.h"

static void rest_after_action() {
    if (boss.state >= 2 && boss.state <= 4 &&
        boss.state_time >= boss_state_frame_count(boss.state)) {
        boss.state = 1;
        boss.speed = 0;
    }
}

void update_boss1() {
    rest_after_action();
}

void update_boss2() {
    rest_after_action();
}

void update_boss3() {
    rest_after_action();
}

void update_boss4() {
    rest_after_action();
}

void update_boss5() {
    rest_after_action();
}
