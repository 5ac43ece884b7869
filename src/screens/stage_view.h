// What a stage run shows besides the play field, shared by the stage loop that sets it and the
// renderer, status bar and menu drawing that read it: the stage's picture, the banners' slide
// positions and the stage number the player sees (the boss's bar is the boss's own).
#pragma once
#include <SDL/SDL.h>

#include <array>

#include "gameplay/stage_states.h"

constexpr int BANNER_COUNT = 4;
// Where the four banners start, off the right edge one after another, and where a banner that
// has slid out to the left counts as gone.
constexpr std::array<int, BANNER_COUNT> BANNER_START_X = {400, 480, 560, 640};
constexpr int BANNER_GONE = -560;

extern SDL_Surface* stage_background;  // the run's picture, freed when the run leaves

// Stage number shown to the player: ordinary stages count 1 to 56 through the game.
int shown_stage_number(int position);
