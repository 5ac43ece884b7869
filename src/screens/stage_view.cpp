#include "screens/stage_view.h"

SDL_Surface* stage_background = nullptr;
int boss_health_bar = 0;

int shown_stage_number(int position) {
    return position - position / 9 + 1;
}
