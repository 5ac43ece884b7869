// Writes the whole data set into <folder>/data (archives) and <folder> (test files);
// with a PNG path also writes a contact sheet of every picture.
//   datagen <run folder> [contact-sheet.png]
//   datagen --preview contact-sheet.png [name] (the sheet only; name: one archive or picture)
//   datagen --boss-masks <file> (the game's hit-mask source, made from the boss drawings)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "boss_art.h"
#include "canvas.h"
#include "dataset.h"

// Every archive the generator makes; an archive with no entries is not written (the game
// treats a missing archive as empty).
static std::vector<Archive> make_data_set() {
    std::vector<Archive> set;
    set.push_back({"title", make_title_entries()});
    set.push_back({"sprites", make_sprite_entries()});
    set.push_back({"sound", make_sound_entries()});
    set.push_back({"music0", make_song_entries(0)});
    set.push_back({"music1", make_song_entries(1)});
    set.push_back({"music2", make_song_entries(2)});
    set.push_back({"tiles", make_tile_entries()});
    set.push_back({"back0", make_background_entries(0)});
    set.push_back({"back1", make_background_entries(1)});
    set.push_back({"back2", make_background_entries(2)});
    set.push_back({"story", make_story_entries()});
    set.push_back({"boss", make_boss_entries()});
    for (int world = 1; world <= 7; world++)
        set.push_back({"w" + std::to_string(world), make_world_level_entries(world)});
    set.push_back({"bonus", make_bonus_level_entries()});
    return set;
}

// Plain files of the run folder itself (the test mode's level and pictures).
static std::vector<ZdaEntry> make_run_files() {
    std::vector<ZdaEntry> files;
    files.push_back({"test.lev", make_test_level()});
    files.push_back(make_test_tile_file());
    files.push_back(make_test_background_file());
    return files;
}

static bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

static int write_data_set(const std::string& folder, const std::vector<Archive>& set) {
    std::filesystem::create_directories(folder + "/data");
    int failures = 0;
    for (const Archive& archive : set) {
        if (archive.entries.empty()) continue;
        std::string error;
        std::string path = folder + "/data/" + archive.name + ".zda";
        if (write_zda(path, archive.entries, &error) != 0) {
            std::fprintf(stderr, "datagen: %s: %s\n", path.c_str(), error.c_str());
            failures++;
        }
    }
    for (const ZdaEntry& file : make_run_files()) {
        if (file.bytes.empty()) continue;
        std::string path = folder + "/" + file.name;
        if (!write_bytes(path, file.bytes)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
            failures++;
        }
    }
    return failures;
}

int main(int argc, char** argv) {
    std::string folder, preview, filter;
    if (argc == 3 && std::strcmp(argv[1], "--boss-masks") == 0) {
        std::string text = boss_masks_source();
        if (write_bytes(argv[2], std::vector<uint8_t>(text.begin(), text.end()))) return 0;
        std::fprintf(stderr, "datagen: cannot write %s\n", argv[2]);
        return 1;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--preview") == 0) {
        preview = argv[2];
        if (argc == 4) filter = argv[3];
    } else if (argc == 2 || argc == 3) {
        folder = argv[1];
        if (argc == 3) preview = argv[2];
    } else {
        std::fprintf(stderr,
                     "usage: datagen <run folder> [contact-sheet.png]\n"
                     "       datagen --preview <contact-sheet.png> [archive or picture name]\n"
                     "       datagen --boss-masks <boss_masks.cpp>\n");
        return 2;
    }
    std::vector<Archive> set = make_data_set();
    int failures = folder.empty() ? 0 : write_data_set(folder, set);
    if (!preview.empty() && !write_bytes(preview, encode_png(make_contact_sheet(set, filter)))) {
        std::fprintf(stderr, "datagen: cannot write %s\n", preview.c_str());
        failures++;
    }
    return failures == 0 ? 0 : 1;
}
