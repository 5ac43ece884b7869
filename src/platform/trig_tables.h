// Angle tables: 512 steps per turn, 0 pointing right, 128 down, scaled by 1024.
#pragma once
#include <cstdint>

extern const int32_t sine_table[512];
extern const int32_t cosine_table[512];
// Heights of the enemies' hop and bob arc: 56 * sin(pi * i / 128), truncated.
extern const int32_t bounce_arc[128];
