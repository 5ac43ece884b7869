// The heroine's damage, death, scoring and her contacts with enemies, the boss and items.
#pragma once

constexpr int MAX_LIVES = 99;
constexpr int MAX_HEALTH = 5;
constexpr int MAX_SCORE = 9999999;
constexpr int INVULNERABLE_FRAMES = 48;
constexpr int POWERUP_FLASH_FRAMES = 48;
constexpr int EXTRA_LIFE_ORBIT_FRAMES = 64;

extern int lives;
extern int rubies;
extern int score;
extern int health_bar;
extern int perfect_run;
extern int extra_life_orbit;
extern int player_powered;
extern int player_shield;
extern int player_weapon;
extern int trainer_shield;
extern int power_level;
extern int next_powerup_kind;

// Protected: a trainer shield or the shield power.
bool player_protected();

void damage_player(int amount);
void start_player_death(int delayed, int pit);
void start_hurt_bounce(int keep_velocity);
void add_rubies(int sound, int count, int no_life);
void award_points(int x, int y, int kind);
void defeat_enemy(int slot);
// Adds to the score, which stops at MAX_SCORE.
void add_score(int points);

// Contact steps of the heroine's update.
void touch_enemies(int state);
int touch_boss(int state);  // 1 when the defeated boss's countdown ended
void take_powerups();
void update_fire();
// The nearest enemy ahead of the heroine for a homing shot, or -1.
int find_homing_target();
