// Fixed-point helpers for positions held in fine units.
#pragma once
#include <cstdint>

// Right shift of a position that rounds toward minus infinity, also for negative values.
constexpr int32_t shift_down(int32_t value, int bits) {
    return value >= 0 ? value >> bits : -((-(value + 1) >> bits) + 1);
}
