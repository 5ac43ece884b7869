// The status bar across the top of the screen, with the boss's or the bonus room's row.
#pragma once
#include <SDL/SDL.h>

constexpr int STATUS_BAR_MAX_WIDTH = 40;
// Where the boss's name starts, right of its bar.
constexpr int BOSS_NAME_X = 52;

void draw_status_bar(int state, int boss_stage, int bonus_stage);
// Colour of a bar v pixels wide (0 to 40), red through yellow to green, in the screen format.
Uint32 bar_colour(int v);
// Width of a bar: health_bar / 2, or the boss's share of its full hit points; 0 to 40.
int health_bar_width(int bar);
int boss_bar_width(int bar, int full_hit_points);
