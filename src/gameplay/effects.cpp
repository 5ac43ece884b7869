// Short-lived effect lists of play and the stage's weather.
#include "gameplay/effects.h"

PopupList popups{};
SparkleList sparkles{};
std::array<FlyingRuby, FLYING_RUBY_CAPACITY> flying_rubies{};
int flying_ruby_count = 0;
int impact_count = 0;
int debris_count = 0;
int weather_count = 0;
int weather_kind = -1;

bool add_popup(int x, int y, int kind) {
    if (popups.count >= POPUP_CAPACITY) return false;
    popups.x[popups.count] = x;
    popups.y[popups.count] = y;
    popups.kind[popups.count] = kind;
    ++popups.count;
    return true;
}

void add_sparkle(int x, int y) {
    if (sparkles.count >= SPARKLE_CAPACITY) return;
    sparkles.x[sparkles.count] = x;
    sparkles.y[sparkles.count] = y;
    sparkles.life[sparkles.count] = 6;
    ++sparkles.count;
}
