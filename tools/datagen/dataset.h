// The generated data set: every archive the game reads, made from our own art, sound and music.
#pragma once
#include <string>
#include <vector>

#include "zda_writer.h"

struct Canvas;

// One archive of the data set: "<name>.zda" in the data folder.
struct Archive {
    std::string name;
    std::vector<ZdaEntry> entries;
};

// Pictures (made with the toolkit of canvas.h).
std::vector<ZdaEntry> make_title_entries();   // "title": big font, banners, title, logos, flags
std::vector<ZdaEntry> make_sprite_entries();  // "sprites": sprite sheet, small font, star, liquids
// "boss": the seven boss sheets and the weapon pictures of bosses 1, 2 and 5.
std::vector<ZdaEntry> make_boss_entries();
// A world's tile sheet (0-7: worlds 1-7 and the test level; 8: the test mode's sheet).
Canvas draw_tile_sheet(int sheet);
// World pictures: "tiles" (tile sheets), "back0" (0), "back1" (1) and "back2" (2), "story".
std::vector<ZdaEntry> make_tile_entries();
std::vector<ZdaEntry> make_background_entries(int archive);
std::vector<ZdaEntry> make_story_entries();
// The test mode's plain files "test.bmp" (a tile sheet) and "testbck.bmp" (a background).
ZdaEntry make_test_tile_file();
ZdaEntry make_test_background_file();
// Every picture and level of the archives on one sheet, for looking at the art; a non-empty filter
// keeps only one archive (by name) or the entries whose names contain it.
Canvas make_contact_sheet(const std::vector<Archive>& archives, const std::string& filter);

// Sound effects for the "sound" archive: the 13 "<name>.wav" entries.
std::vector<ZdaEntry> make_sound_entries();
// Songs for "music0" (0), "music1" (1) and "music2" (2): "<song>.xm" entries.
std::vector<ZdaEntry> make_song_entries(int archive);
// Levels: "w1".."w7" (world 1..7), the "bonus" archive, and the plain test level bytes.
std::vector<ZdaEntry> make_world_level_entries(int world);
std::vector<ZdaEntry> make_bonus_level_entries();
std::vector<uint8_t> make_test_level();
