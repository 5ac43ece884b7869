#include "screens/stage_view.h"

SDL_Surface* stage_background = nullptr;

int shown_stage_number(int position) {
    return position - position / 9 + 1;
}
