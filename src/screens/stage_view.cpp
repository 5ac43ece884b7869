/*
 * Holds the run's picture and turns level positions into shown stage numbers.
 */
#include "screens/stage_view.h"

#include "gameplay/attempt.h"

SDL_Surface* stage_background = nullptr;

int shown_stage_number(int position) {
    return position - position / STAGES_PER_WORLD + 1;
}
