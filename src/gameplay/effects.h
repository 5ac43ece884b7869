// Short-lived effect lists of play and the stage's weather.
#pragma once
#include <array>
#include <cstdint>

#include "gameplay/attempt.h"

constexpr int POPUP_CAPACITY = 16;
constexpr int FLYING_RUBY_CAPACITY = 32;
constexpr int SPARKLE_CAPACITY = 64;
constexpr int IMPACT_CAPACITY = 64;
constexpr int DEBRIS_CAPACITY = 96;
constexpr int DEBRIS_BURST = 6;
constexpr int WEATHER_CAPACITY = 80;
constexpr int WEATHER_KIND_COUNT = 5;
constexpr int WEATHER_TABLE_LENGTH = ENDING_POSITION + 1;  // the stages, then the ending
constexpr int SPARKLE_LIFE = 6;
constexpr int IMPACT_TIMER = 8;

enum PopupKind {
    POPUP_CHAIN_50 = 0,  // 0..4: 50, 100, 200, 400, 800 points
    POPUP_EXTRA_LIFE = 5,
    POPUP_EXTRA_TIME = 6,
    POPUP_BRICK_SMASH = 7,
    POPUP_BRICK_BREAK = 8,
};

enum WeatherKind {
    WEATHER_NONE = -1,
    WEATHER_SWAY = 0,
    WEATHER_STRAIGHT = 1,
    WEATHER_LEFT = 2,
    WEATHER_RIGHT = 3,
    WEATHER_STORM = 4,  // large pictures that cross the view at a storm flash
};

struct PopupList {
    int32_t count;
    std::array<int32_t, POPUP_CAPACITY> x, y, kind;
};

// A sparkle's drawn frame follows its life, 6 down to 1.
struct SparkleList {
    int32_t count;
    std::array<int32_t, SPARKLE_CAPACITY> x, y, life;
};

// A shot's impact on a wall, the ground or the boss; the drawn frame follows the timer, 8 to 1.
struct ImpactList {
    int32_t count;
    std::array<int32_t, IMPACT_CAPACITY> x, y, timer;
};

// Pieces of a smashed brick or a burst rock: x and dx in quarter pixels, y and dy in pixels,
// kind the small sprite 0..2, age its rotation.
struct DebrisList {
    int32_t count;
    std::array<int32_t, DEBRIS_CAPACITY> x, y, dx, dy, kind, age;
};

struct FlyingRuby {
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t rise;  // upward speed while above 0
    int32_t fall;  // downward speed afterwards
};

struct WeatherParticle {
    int32_t x0;  // sway centre (kind 0) or track position (kind 4)
    int32_t x;
    int32_t y;
    int32_t sway;  // sway angle (kind 0), horizontal step (1..3) or leftward speed (4)
    int32_t drop;  // vertical step, or the base y of kind 4
};

extern PopupList popups;
extern SparkleList sparkles;
extern ImpactList impacts;
extern DebrisList debris;
extern std::array<FlyingRuby, FLYING_RUBY_CAPACITY> flying_rubies;
extern int flying_ruby_count;
extern std::array<WeatherParticle, WEATHER_CAPACITY> weather;
extern int weather_count;  // live weather particles
extern int weather_kind;   // -1 none, 0..4
// Weather of each stage position (world * 9 + stage): its kind and particle count.
extern const int8_t weather_kinds[WEATHER_TABLE_LENGTH];
extern const int8_t weather_counts[WEATHER_TABLE_LENGTH];
// Size of the weather picture of a kind: the loaded picture's, else the sheet's cut.
int weather_image_width(int kind);
int weather_image_height(int kind);

// Appends a popup when the list has room; false when it is full.
bool add_popup(int x, int y, int kind);
void spawn_sparkle(int x, int y, int life);
void spawn_impact(int x, int y);
// Six pieces around the centre x of a smashed brick or a burst rock, only when all of them fit.
void spawn_brick_debris(int x, int y);
// A ruby jumping out of a bumped block at (x, y), when the list has room.
void spawn_flying_ruby(int x, int y);

void update_sparkles();
void update_shot_impacts();
void update_score_popups();
void update_brick_debris();
void update_popped_items();  // the flying rubies

// Weather kind and count of a stage position; none outside the tables.
int weather_kind_at(int position);
int weather_count_at(int position);
void init_weather(int count, int kind);
void update_weather_particles();
// The swaying spiral of 40 particles around the boss, in place of the weather.
void spawn_particle_ring();
// Screen x of a weather particle drawn with the view's left edge at camera.
int weather_screen_x(const WeatherParticle& particle, int camera);
// Draws every weather particle onto the screen with the view's left edge at camera_x.
void draw_weather_particles();
