#include "dataset.h"

std::vector<ZdaEntry> make_sound_entries() {
    return {};
}
std::vector<ZdaEntry> make_song_entries(int) {
    return {};
}
