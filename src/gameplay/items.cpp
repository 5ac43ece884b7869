// Power-up items hidden in bonus blocks.
#include "gameplay/items.h"

std::array<PowerUpItem, MAX_POWERUP_ITEMS> powerup_items{};
int falling_rock_count = 0;
