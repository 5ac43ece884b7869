// The heroine's damage, death, scoring and her contacts with enemies, the boss and items.
#include "gameplay/contacts.h"

#include <cstdint>
#include <cstdlib>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/effects.h"
#include "gameplay/enemies.h"
#include "gameplay/items.h"
#include "gameplay/player.h"
#include "gameplay/shots.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"

int lives = 0;
int rubies = 0;
int score = 0;
// health_bar takes health * 16 just before each loss of health.
int health_bar = 0;
int perfect_run = 0;
// This is set to 64 when rubies give a life; draw_effects_around draws the ring of icons from it.
int extra_life_orbit = 0;
int player_powered = 0;
int player_shield = 0;
int player_weapon = 0;
int trainer_shield = 0;
// These two walk the power-up sequence in advance_powerup_sequence.
int power_level = 0;
int next_powerup_kind = 0;

namespace {

constexpr int HURT_BOUNCE_SPEED = 30;
constexpr int STOMP_SPEED_HELD = 32;
constexpr int DEATH_BOUNCE_DELAY = 6;
constexpr int PIT_FALL_FRAMES = 24;
// Horizontal reach of a contact in pixels: 17 for enemies, 19 for items.
constexpr int ENEMY_REACH_X = 17;
constexpr int ITEM_REACH_X = 19;
constexpr int EXTRA_TIME_MS = 20000;
// These are squared limits: about 148 pixels up or down and about 240 pixels across.
constexpr int HOMING_MAX_DY2 = 22000;
constexpr int HOMING_MAX_DX2 = 58000;

void gain_life() {
    // At 99 lives nothing is given, not even the 2 health. Health stops at MAX_HEALTH.
    if (lives >= MAX_LIVES) return;
    ++lives;
    player.health += 2;
    if (player.health > MAX_HEALTH) player.health = MAX_HEALTH;
}

bool jump_held() {
    return (input_held & INPUT_JUMP) != 0;
}

void bounce_off_stomp() {
    player.frame = 7;
    // A held jump gives the stronger bounce with the full hold; otherwise the bounce uses the
    // normal jump speed.
    if (jump_held()) {
        jump_hold = JUMP_HOLD_MAX;
        jump_velocity = STOMP_SPEED_HELD;
    } else {
        jump_velocity = JUMP_SPEED;
    }
    jump_locked = 1;
}

bool stage_contact_active(int state) {
    // Harm needs a heroine who is not invulnerable and a stage that is not yet done.
    return player.invulnerable == 0 && state != STATE_LEVEL_DONE;
}

void advance_powerup_sequence() {
    // Each pickup moves the sequence on one kind. Past POWERUP_LIFE the level rises and the
    // sequence restarts at POWERUP_TIME, or at POWERUP_FORM on reaching level 3. The pickup after
    // that sets -1.
    if (power_level > 2) {
        next_powerup_kind = -1;
        return;
    }
    ++next_powerup_kind;
    if (next_powerup_kind > POWERUP_LIFE) {
        ++power_level;
        next_powerup_kind = power_level == 3 ? POWERUP_FORM : POWERUP_TIME;
    }
}

int apply_powerup(const PowerUpItem& item) {
    switch (item.kind) {
        case POWERUP_FORM:
            // A second form pickup gives the shield instead.
            if (player_powered == 1)
                player_shield = 1;
            else
                player_powered = 1;
            return SND_UPGRADE;
        case POWERUP_WEAPON1:
        case POWERUP_WEAPON2:
        case POWERUP_WEAPON3:
            player_weapon = item.kind;
            return SND_STAR;
        case POWERUP_TIME:
            // The start moves 20 s later on the clock, which wraps.
            stage_start_ms = (stage_start_ms + EXTRA_TIME_MS) % timer_clock_period_ms;
            add_popup(item.x, item.y, POPUP_EXTRA_TIME);
            return SND_STAR;
        case POWERUP_LIFE:
            // At 99 lives there is no life and no popup, but the sound still plays.
            if (lives < MAX_LIVES) {
                gain_life();
                add_popup(item.x, item.y, POPUP_EXTRA_LIFE);
            }
            return SND_MENUSOUND3;
        default:
            return SND_STAR;
    }
}

void fire_shot() {
    // This takes slot player_shot_count, which update_fire checks is free. Positions are in 1/1024
    // pixel: from x + 20 facing 0 or x + 4 facing 1, and 8 pixels below her top.
    Shot& shot = player_shots[player_shot_count];
    shot = Shot{};
    if (player.facing == 0) {
        shot.fine_x = (player.x + 20) * 1024;
        shot.direction = 0;
    } else {
        shot.fine_x = (player.x + 4) * 1024;
        shot.direction = 256;
    }
    shot.fine_y = (player.y + 8) * 1024;
    shot.spare = 0;
    shot.kind = player_weapon;
    shot.target = -16;
    // A homing shot with no target ahead flies as a bouncing one; -16 stays as its target.
    if (player_weapon == SHOT_HOMING) {
        const int target = find_homing_target();
        if (target >= 0) {
            shot.target = target;
        } else {
            shot.kind = SHOT_BOUNCING;
        }
    }
    shot_cooldown = SHOT_COOLDOWN;
    ++player_shot_count;
    play_sound(SND_SHOOT);
}

}  // namespace

bool player_protected() {
    return trainer_shield > 0 || player_shield == 1;
}

void add_score(int points) {
    // The sum is taken in 64 bits, so a large addition cannot wrap before the clamp.
    const int64_t sum = static_cast<int64_t>(score) + points;
    score = sum > MAX_SCORE ? MAX_SCORE : static_cast<int>(sum);
}

void damage_player(int amount) {
    // perfect_run is lost even when she is already dying. An amount of 0 still starts the bounce
    // and invulnerability unless a bounce is running.
    perfect_run = 0;
    if (dying) return;
    health_bar = player.health * 16;
    player.health -= amount;
    if (player.health <= 0) {
        player.health = 0;
        dying = 1;
    }
    // During a bounce, health is lost but no new bounce starts.
    if (hurt_bounce != 0) return;
    start_hurt_bounce(0);
}

void start_player_death(int delayed, int pit) {
    // delayed makes hurt_bounce nonzero, so the bounce below is skipped. A pit death sets
    // death_fall to 24 and keeps her falling speed.
    if (delayed) hurt_bounce = DEATH_BOUNCE_DELAY;
    death_fall = pit ? PIT_FALL_FRAMES : 0;
    perfect_run = 0;
    if (dying) return;
    health_bar = player.health * 16;
    dying = 1;
    player.health = 0;
    if (hurt_bounce != 0) return;
    start_hurt_bounce(pit);
}

void start_hurt_bounce(int keep_velocity) {
    // Unless the speed is kept, she is thrown up at 30 with the full hold. Then 48 invulnerable
    // frames follow, and frame 8 shows the hurt pose, which also blocks firing.
    fall_speed = 0;
    if (!keep_velocity) {
        jump_velocity = HURT_BOUNCE_SPEED;
        jump_hold = JUMP_HOLD_MAX;
    }
    player.invulnerable = INVULNERABLE_FRAMES;
    player.frame = 8;
    if (dying)
        play_jingle(jingle_death, jingle_death_size, music_volume);
    else
        play_sound(SND_SCREAMSHORT);
}

void add_rubies(int sound, int count, int no_life) {
    rubies += count;
    // At 100 the count drops by 100 and a life is given: 95 + 10 leaves 5 and a life, with the
    // life sound in place of the pickup sound. With no_life the count may pass 100, and a count of
    // 0 plays nothing.
    if (no_life == 0 && rubies >= 100) {
        rubies -= 100;
        gain_life();
        extra_life_orbit = EXTRA_LIFE_ORBIT_FRAMES;
        play_sound(SND_MENUSOUND3);
    } else if (count > 0) {
        play_sound(sound);
    }
}

void award_points(int x, int y, int kind) {
    // With the popup list full, nothing is awarded, not even the score.
    if (popups.count >= POPUP_CAPACITY) return;
    int popup = kind;
    // Kind 0 scores 50. A negative kind extends the combo: 100, 200, 400 and 800, then a life for
    // the fifth and each later one, since combo stays 4. A positive kind only shows its popup.
    if (kind == 0) {
        add_score(50);
    } else if (kind < 0) {
        ++combo;
        if (combo <= 4) {
            add_score(50 << combo);
            popup = combo;
        } else {
            combo = 4;
            gain_life();
            popup = POPUP_EXTRA_LIFE;
            play_sound(SND_MENUSOUND3);
        }
    }
    add_popup(x, y, popup);
}

void defeat_enemy(int slot) {
    if (slot < 0 || slot >= MAX_ENEMIES) return;
    Enemy& enemy = enemies[slot];
    if (enemy.kind == 8) {
        enemy.kind = 3;  // the armoured kind loses its shell first
        return;
    }
    // A negated kind marks the enemy as defeated, and touch_enemies passes over kinds of 0 or
    // less. Its arc height is folded into y so it stays where it was seen.
    enemy.anim_frame = enemy.direction >= 0 ? 5 : 4;
    enemy.kind = -enemy.kind;
    if (enemy.jump_phase != 0) {
        enemy.y -= enemy_arc_height(enemy);
        enemy.jump_phase = 0;
    }
    award_points(enemy.x, enemy.y, -1);
}

void touch_enemies(int state) {
    for (int slot = 0; slot < MAX_ENEMIES; ++slot) {
        const Enemy& enemy = enemies[slot];
        const int kind = enemy.kind;
        // Enemies past phase 128 of their jump are not touched.
        if (kind <= 0 || enemy.jump_phase > 128) continue;
        if (std::abs(player.x - enemy.x) > ENEMY_REACH_X) continue;
        const int top = enemy.y - enemy_arc_height(enemy);
        // Her rows y to y + 21 must overlap the enemy's rows from its top to its height less 3.
        if (player.y + 21 < top || player.y > top + enemy_height(kind) - 3) continue;
        // From above means her top is more than 16 pixels above the enemy's top. Kinds 7 and 10
        // can never be stomped.
        const bool from_above = kind != 7 && kind != 10 && player.y < top - 16;
        if (!from_above) {
            if (!stage_contact_active(state)) continue;
            // A side contact costs 1, or 0 when protected, which still brings the bounce and
            // invulnerability. Only the first harmful contact counts; stomps go on through the
            // loop.
            damage_player(player_protected() ? 0 : 1);
            return;
        }
        // Kinds 6 and 11 hurt from above too: when protected she loses 2, otherwise she dies at
        // once.
        if (kind == 6 || kind == 11) {
            if (!stage_contact_active(state)) continue;
            if (player_protected())
                damage_player(2);
            else
                start_player_death(0, 0);
            return;
        }
        bounce_off_stomp();
        defeat_enemy(slot);
        play_sound(SND_JUMP);
    }
}

int touch_boss(int state) {
    if (boss.hit_points == 0) {
        // The defeat countdown ends the stage once; it never runs below 0.
        if (state != STATE_PAUSE && boss.flash > 0) {
            --boss.flash;
            if (boss.flash == 0) return PLAYER_FINISHED;
        }
        return 0;
    }
    // A negative hit_points or no vertical overlap means no contact.
    if (boss.hit_points < 0 || player.y + 21 < boss.y || player.y > boss.y + boss.height - 3)
        return 0;
    const bool long_reach =
        boss_index == VAZEDOR && boss.state == POSE_FAR_ACTION && boss.state_time >= 2;
    const int reach = boss.facing != 0 ? boss.width : -boss.width;
    bool body = false;
    // There are sixteen sample points: rows at her feet (y + 21) and 5, 10 and 15 above, and
    // columns at x + 3, 8, 13 and 18.
    for (int row = 0; row < 4; ++row) {
        const int py = player.y + 21 - 5 * row;
        if (py < boss.y || py > boss.y + boss.height - 1) continue;
        for (int column = 0; column < 4; ++column) {
            const int px = player.x + 3 + 5 * column;
            const int v = boss_mask_at(px, py, 0);
            // Mask value 2 is the weak spot and counts only on the feet row. The first one found
            // returns at once, even after body points were seen.
            if (v == 2 && row == 0) {
                // The weak spot always gives the long bounce decay, held button or not.
                jump_hold = JUMP_HOLD_MAX;
                bounce_off_stomp();
                play_sound(SND_JUMP);
                damage_boss(4);
                return 0;
            }
            if (v == 1) {
                body = true;
            } else if (long_reach && !body && boss_mask_at(px + reach, py, 1) == 1) {
                body = true;
            }
        }
    }
    // The body costs 3, or 2 when protected.
    if (body && stage_contact_active(state)) damage_player(player_protected() ? 2 : 3);
    return 0;
}

void take_powerups() {
    for (PowerUpItem& item : powerup_items) {
        if (item.state < 0) continue;
        if (std::abs(player.x - item.x) > ITEM_REACH_X) continue;
        // The pickup box is within 19 pixels across, with her top from 23 above the item to 15
        // below it.
        if (player.y < item.y - 23 || player.y > item.y + 15) continue;
        // The sequence moves on for every pickup whatever its kind. state -1 marks the item taken,
        // and several items may be taken in one frame.
        advance_powerup_sequence();
        const int sound = apply_powerup(item);
        item.state = -1;
        play_sound(sound);
        powerup_flash = POWERUP_FLASH_FRAMES;
    }
}

void update_fire() {
    const bool firing =
        !dying && player.frame != 8 && (input_held & INPUT_FIRE) != 0 && player_weapon >= 1;
    // Holding fire waits for the cooldown to reach 0. With every slot in use nothing fires, and
    // the cooldown stays at 0.
    if (firing && shot_cooldown == 0) {
        if (player_shot_count < MAX_PLAYER_SHOTS) fire_shot();
        return;
    }
    if (shot_cooldown > 0) --shot_cooldown;
}

int find_homing_target() {
    int best = -1;
    int64_t best_distance = 0;
    for (int slot = 0; slot < MAX_ENEMIES; ++slot) {
        const Enemy& enemy = enemies[slot];
        // Skipped: enemies at y 240 or more, defeated ones, kinds 7 and 10, and those behind her.
        if (enemy.y >= 240 || enemy.kind <= 0 || enemy.kind == 7 || enemy.kind == 10) continue;
        if (player.facing == 0 ? enemy.x < player.x : enemy.x > player.x) continue;
        const int64_t dy = static_cast<int64_t>(enemy.y) - player.y;
        const int64_t dx = static_cast<int64_t>(enemy.x) - player.x;
        if (dy * dy > HOMING_MAX_DY2 || dx * dx > HOMING_MAX_DX2) continue;
        const int64_t distance = dx * dx + dy * dy;
        // The nearest by squared distance wins, and ties keep the lower slot.
        if (best < 0 || distance < best_distance) {
            best = slot;
            best_distance = distance;
        }
    }
    return best;
}
