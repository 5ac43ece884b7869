// Writes the whole data set into <folder>/data (archives) and <folder> (test files).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dataset.h"

static int write_archive(const std::string& folder, const char* name,
                         const std::vector<ZdaEntry>& entries) {
    if (entries.empty()) return 0;  // not made yet: the game treats a missing archive as empty
    std::string error;
    std::string path = folder + "/data/" + name + ".zda";
    if (write_zda(path, entries, &error) != 0) {
        std::fprintf(stderr, "datagen: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen <run folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    std::filesystem::create_directories(folder + "/data");
    int failures = 0;
    failures += write_archive(folder, "sound", make_sound_entries());
    failures += write_archive(folder, "music0", make_song_entries(0));
    failures += write_archive(folder, "music1", make_song_entries(1));
    failures += write_archive(folder, "music2", make_song_entries(2));
    for (int world = 1; world <= 7; world++) {
        std::string name = "w" + std::to_string(world);
        failures += write_archive(folder, name.c_str(), make_world_level_entries(world));
    }
    failures += write_archive(folder, "bonus", make_bonus_level_entries());
    return failures == 0 ? 0 : 1;
}
