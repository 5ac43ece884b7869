// Empty masks until the generator writes the drawn ones: no frame answers a hit yet.
#include "gameplay/boss_masks.h"

static const uint8_t empty_small[40 * 16 * 16] = {};
static const uint8_t empty_large[48 * 24 * 24] = {};

const BossMaskSet boss_hit_masks[7] = {
    {empty_small, 32, 16}, {empty_small, 32, 16}, {empty_small, 32, 16}, {empty_small, 32, 16},
    {empty_small, 40, 16}, {empty_small, 32, 16}, {empty_large, 48, 24},
};
