// Short-lived effect lists of play and the stage's weather.
#pragma once
#include <array>
#include <cstdint>

constexpr int POPUP_CAPACITY = 16;
constexpr int FLYING_RUBY_CAPACITY = 32;
constexpr int SPARKLE_CAPACITY = 64;

enum PopupKind {
    POPUP_CHAIN_50 = 0,  // 0..4: 50, 100, 200, 400, 800 points
    POPUP_EXTRA_LIFE = 5,
    POPUP_EXTRA_TIME = 6,
};

struct PopupList {
    int32_t count;
    std::array<int32_t, POPUP_CAPACITY> x, y, kind;
};

struct SparkleList {
    int32_t count;
    std::array<int32_t, SPARKLE_CAPACITY> x, y, life;
};

struct FlyingRuby {
    int32_t x;
    int32_t y;
    int32_t dx;
    int32_t rise;
    int32_t fall;
};

extern PopupList popups;
extern SparkleList sparkles;
extern std::array<FlyingRuby, FLYING_RUBY_CAPACITY> flying_rubies;
extern int flying_ruby_count;
extern int impact_count;
extern int debris_count;
extern int weather_count;  // live weather particles
extern int weather_kind;   // -1 none, 0..4

// Appends a popup when the list has room; false when it is full.
bool add_popup(int x, int y, int kind);
// Appends a sparkle with life 6 when the list has room.
void add_sparkle(int x, int y);
