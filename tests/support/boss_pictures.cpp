#include "support/boss_pictures.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "platform/archive.h"
#include "platform/picture_fixture.h"
#include "support/boss_fixture.h"
#include "zda_writer.h"

namespace fs = std::filesystem;

namespace {

// These are palette indices: every palette vector below lists its colours in this order, so the
// values must stay 0 to 5 in step with them.
enum StandInColour : uint8_t { KEY = 0, BODY = 1, HEAD = 2, EYE = 3, WATER = 4, FOAM = 5 };

// One row per boss, giving its BODY colour and then its HEAD colour as palette entries 1 and 2 in
// boss_sheet.
const pictest::Rgb boss_colours[BOSS_COUNT][2] = {
    {{160, 96, 40}, {232, 200, 64}},   {{64, 96, 200}, {200, 224, 248}},
    {{96, 64, 128}, {200, 120, 232}},  {{120, 120, 112}, {232, 96, 40}},
    {{200, 160, 80}, {248, 232, 160}}, {{64, 152, 64}, {200, 248, 120}},
    {{56, 104, 72}, {168, 48, 168}},
};

// Head and body boxes of a frame of side s, on 5-pixel cell edges.
bool in_head(int s, int x, int y) {
    // Top quarter of the frame, middle half across: for s = 80, rows 0 to 19 and columns 20 to 59.
    return y < s / 4 && x >= s / 4 && x < 3 * s / 4;
}
bool in_body(int s, int x, int y) {
    // Below the head and across the middle three quarters: for s = 80, rows 20 down and columns 10
    // to 69. It never overlaps the head box.
    return y >= s / 4 && x >= s / 8 && x < 7 * s / 8;
}

std::vector<uint8_t> boss_sheet(int b) {
    // Frames are square, with the boss width used as both width and height.
    const int s = boss_geometry[b][GEOMETRY_WIDTH];
    const BossSheetLayout& layout = boss_sheet_layouts[b];
    const int per_row = layout.columns;
    const int frames = layout.columns * layout.rows;
    const int w = per_row * s, h = layout.rows * s;
    std::vector<uint8_t> pixels(size_t(w) * h, KEY);
    for (int f = 0; f < frames; f++) {
        // Frames fill the sheet left to right, then top to bottom: with 4 columns, frame 5 sits at
        // column 1, row 1.
        const int ox = (f % per_row) * s, oy = (f / per_row) * s;
        for (int y = 0; y < s; y++) {
            for (int x = 0; x < s; x++) {
                uint8_t c = in_head(s, x, y) ? HEAD : in_body(s, x, y) ? BODY : KEY;
                // The eye moves along the head from frame to frame.
                const int eye_x = s / 4 + 4 + 4 * (f % 8);
                // A 4x4 eye that steps 4 pixels per frame and repeats every 8 frames. For s = 80
                // and frame 3, eye_x = 20+4+12 = 36 on rows 10 to 13. The HEAD test clips it where
                // a narrow head ends before the eye does.
                if (c == HEAD && y >= s / 8 && y < s / 8 + 4 && x >= eye_x && x < eye_x + 4)
                    c = EYE;
                // Local frame pixel to the sheet's row-major index, with row stride w.
                pixels[size_t(oy + y) * w + ox + x] = c;
            }
        }
    }
    const std::vector<pictest::Rgb> palette = {{255, 0, 255},      boss_colours[b][0],
                                               boss_colours[b][1], {16, 16, 16},
                                               {40, 80, 200},      {216, 232, 248}};
    // The encoded bytes become an archive entry's contents in supply_stand_in_boss_pictures.
    return pictest::make_bmp8(w, h, palette, pixels);
}

// A round shot in each frame of a strip (boss 1's texture is simply wide enough).
std::vector<uint8_t> weapon_strip(int w, int h, int frames) {
    // The frames sit side by side, so one row of the strip is w * frames pixels.
    std::vector<uint8_t> pixels(size_t(w) * frames * h, KEY);
    for (int f = 0; f < frames; f++)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Doubled offsets from the centre keep odd sizes in integers. A pixel is inside
                // when it lies within h/2 of the frame centre: for 32x32, pixel (16, 16) gives 0 <
                // 1024.
                const int dx = 2 * x - w, dy = 2 * y - h;
                if (dx * dx + dy * dy < h * h) pixels[size_t(y) * w * frames + f * w + x] = HEAD;
            }
    const std::vector<pictest::Rgb> palette = {{255, 0, 255}, {0, 0, 0}, {240, 120, 32}};
    return pictest::make_bmp8(w * frames, h, palette, pixels);
}

std::vector<uint8_t> wave_sheet() {
    // Wave frames are square with side wave_strip.frame_w.
    const int side = wave_strip.frame_w;
    const int w = WAVE_FRAME_COUNT * side;
    std::vector<uint8_t> pixels(size_t(w) * side, KEY);
    for (int f = 0; f < WAVE_FRAME_COUNT; f++)
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) {
                // The crest row runs from 16 to 39 and moves 6 pixels per frame. For x = 20 and f
                // = 1 it is 16 + 26 % 24 = 18, so rows 18 to 21 are FOAM and 22 down are WATER.
                const int crest = 16 + ((x + 6 * f) % 24);
                if (y >= crest) pixels[size_t(y) * w + f * side + x] = y < crest + 4 ? FOAM : WATER;
            }
    // The black entries only pad indices 1 to 3, so that WATER and FOAM keep indices 4 and 5.
    const std::vector<pictest::Rgb> palette = {{255, 0, 255}, {0, 0, 0},     {0, 0, 0},
                                               {0, 0, 0},     {40, 80, 200}, {216, 232, 248}};
    return pictest::make_bmp8(w, side, palette, pixels);
}

bool has_entry(const std::vector<ZdaEntry>& entries, const std::string& name) {
    for (const ZdaEntry& e : entries)
        if (e.name == name) return true;
    return false;
}

// Adds the missing entries to an archive of the data folder (a link into the shared data set is
// replaced, never written through) and reopens its slot. Returns true when it added any.
bool add_missing_entries(const char* archive, int slot, const std::vector<ZdaEntry>& wanted) {
    const fs::path path = fs::path("data") / (std::string(archive) + ".zda");
    std::vector<ZdaEntry> entries;
    std::string error;
    // A missing archive starts empty. An archive that fails to read is left as it is, and nothing
    // is added.
    if (fs::exists(path) && read_zda(path.string(), &entries, &error) != 0) return false;
    bool added = false;
    for (const ZdaEntry& entry : wanted) {
        if (has_entry(entries, entry.name)) continue;
        entries.push_back(entry);
        added = true;
    }
    // When every wanted name is already present, the file is not touched, so repeated runs change
    // nothing.
    if (!added) return false;
    fs::remove(path);
    if (write_zda(path.string(), entries, &error) != 0) return false;
    // Reopening the slot makes the running game read the rewritten file.
    close_archive(slot);
    open_archive(archive, slot);
    return true;
}

}  // namespace

// Every candidate is built; add_missing_entries keeps only the names each archive lacks.
bool supply_stand_in_boss_pictures() {
    std::vector<ZdaEntry> pictures;
    for (int b = 0; b < BOSS_COUNT; b++)
        pictures.push_back({std::string(boss_sheet_layouts[b].name) + ".bmp", boss_sheet(b)});
    pictures.push_back(
        {"boss1w.bmp", weapon_strip(zurav_texture.frame_w, zurav_texture.frame_h, 1)});
    pictures.push_back({"boss2w.bmp", weapon_strip(32, 32, 4)});
    pictures.push_back({"boss5w.bmp", weapon_strip(32, 32, 4)});
    bool added = add_missing_entries("boss", SLOT_BOSS, pictures);
    // The sprites call stands first, so || cannot skip it when the boss archive already changed.
    added = add_missing_entries("sprites", SLOT_SPRITES, {{"wave.bmp", wave_sheet()}}) || added;
    return added;
}

void use_stand_in_boss_masks() {
    // An out-of-range boss_index falls back to boss 0's geometry and frame count.
    const int b = boss_index < 0 || boss_index >= BOSS_COUNT ? 0 : boss_index;
    const int s = boss_geometry[b][GEOMETRY_WIDTH];
    // Cells per row of one frame; for example, a side of 80 with a cell size of 5 would give 16.
    const int cells = s / BOSS_MASK_CELL_SIZE;
    const int frames = boss_hit_masks[b].frame_count;
    use_uniform_boss_masks(frames, cells, MASK_EMPTY);
    for (int f = 0; f < frames; f++)
        for (int row = 0; row < cells; row++)
            for (int column = 0; column < cells; column++) {
                // Each cell is classed by its top-left pixel, which only works because the boxes
                // have 5-pixel cell edges.
                const int x = column * BOSS_MASK_CELL_SIZE, y = row * BOSS_MASK_CELL_SIZE;
                if (in_head(s, x, y)) {
                    // For RIVUDI the head cells are plain body, so its masks hold no weak spot.
                    set_boss_mask_cell(f, row, column, b == RIVUDI ? MASK_BODY : MASK_WEAK_SPOT);
                } else if (in_body(s, x, y)) {
                    set_boss_mask_cell(f, row, column, MASK_BODY);
                }
            }
}
