// Per-kind enemy sprite tables shared by the sprite slicer and the gameplay.
#include "platform/sprite_tables.h"

const int32_t enemy_heights[ENEMY_KIND_COUNT] = {0, 18, 18, 13, 22, 17, 16, 22, 13, 16, 24, 24, 24};
const int32_t enemy_sheet_rows[ENEMY_KIND_COUNT] = {0,   152, 170, 188, 201, 223, 240,
                                                    256, 326, 339, 355, 379, 403};
