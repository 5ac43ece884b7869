#include "dataset.h"

std::vector<ZdaEntry> make_world_level_entries(int) {
    return {};
}
std::vector<ZdaEntry> make_bonus_level_entries() {
    return {};
}
std::vector<uint8_t> make_test_level() {
    return {};
}
