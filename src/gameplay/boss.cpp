// The world's boss: its state record and the operations the heroine's contacts use.
#include "gameplay/boss.h"

BossState boss{};
int boss_index = -1;
int boss_timer = 0;
int boss_anim_timer = 0;
int boss_aggression = 0;
int boss_rage = 0;
int boss_shot_count = 0;
int boss_substate = 0;
int flash_timer = 0;

constexpr int BOSS_DEATH_COUNTDOWN = 128;
constexpr int BOSS_HIT_FLASH = 32;

// Until the bosses' frame masks exist the whole frame box counts as body; phases come with the AIs.
int boss_mask_at(int px, int py, int /*variant*/) {
    if (px < boss.x || px >= boss.x + boss.width || py < boss.y || py >= boss.y + boss.height)
        return 0;
    if (boss.flash != 0 || boss.state == 5) return 0;
    return 1;
}

void damage_boss(int amount) {
    if (boss.flash != 0) return;
    if (boss.hit_points <= amount) {
        boss.hit_points = 0;
        boss.flash = BOSS_DEATH_COUNTDOWN;
        return;
    }
    boss.hit_points -= amount;
    boss.flash = BOSS_HIT_FLASH;
}
