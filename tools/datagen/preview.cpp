// The contact sheet: every picture and every level of the data set on one PNG, archive by
// archive.
#include <algorithm>

#include "canvas.h"
#include "dataset.h"
#include "levelgen.h"

static constexpr int SHEET_WIDTH = 1440;
static constexpr int GAP = 6;
static constexpr int CAPTION = 8;

struct Placed {
    std::string caption;
    Canvas picture;
    int x, y;
};

// Transparent pixels show as a grey checkerboard so keyed art reads clearly.
static void paste_picture(Canvas& sheet, const Canvas& pic, int x0, int y0) {
    for (int y = 0; y < pic.h; y++)
        for (int x = 0; x < pic.w; x++) {
            Rgb p = pic.px[size_t(y) * pic.w + x];
            if (p == MAGENTA) p = ((x / 4 + y / 4) & 1) ? rgb(96, 96, 104) : rgb(72, 72, 80);
            put_px(sheet, x0 + x, y0 + y, p);
        }
}

// The tile sheet a level archive's levels are drawn with: "w<n>" world n's, "bonus" the cave's
// (the bonus levels' tileset); made once per sheet.
static int level_tileset(const std::string& archive) {
    if (archive.size() == 2 && archive[0] == 'w') return std::clamp(archive[1] - '1', 0, 6);
    return BONUS_TILESET;
}

static const Canvas& level_tiles(const std::string& archive, std::vector<Canvas>* sheets) {
    if (sheets->empty())
        for (int sheet = 0; sheet < 8; sheet++) sheets->push_back(draw_tile_sheet(sheet));
    return (*sheets)[size_t(level_tileset(archive))];
}

// The colour of each world's liquid: water, snow water, cave, lava, sand, water, swamp.
static const Rgb liquid_colours[7] = {rgb(40, 110, 230), rgb(40, 110, 230), rgb(130, 60, 220),
                                      rgb(255, 120, 20), rgb(200, 160, 90), rgb(40, 110, 230),
                                      rgb(60, 110, 50)};

// A level as the game shows it, cell by cell from its world's tile sheet: open air dark blue,
// liquid in a flat colour, the exit black, and a red frame where each enemy starts.
static Canvas draw_level_picture(const std::vector<uint8_t>& bytes, const Canvas& tiles,
                                 Rgb liquid) {
    constexpr int rows = LEV_ROWS;
    int cols = bytes.size() > LEV_MAP_OFFSET ? int(bytes.size() - LEV_MAP_OFFSET) / rows : 0;
    cols = std::min(cols, LEV_MAX_COLS);
    Canvas c = make_canvas(std::max(cols, 1) * 8, rows * 8, rgb(40, 52, 90));
    for (int col = 0; col < cols; col++)
        for (int r = 0; r < rows; r++) {
            int code = bytes[size_t(LEV_MAP_OFFSET + rows * col + r)];
            if (code == CODE_EXIT_TOP) code = CODE_EXIT;
            int x0 = 8 * col, y0 = 8 * r;
            if (code == 0 || code == CODE_WARP || code == CODE_CHECKPOINT) continue;
            if (code == CODE_EXIT || code == 6 || code == CODE_LIQUID) {
                fill_rect(c, x0, y0, 8, 8, code == CODE_EXIT ? BLACK : liquid);
                continue;
            }
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    Rgb p = get_px(tiles, (code % 40) * 8 + x, (code / 40) * 8 + y);
                    if (p != MAGENTA) put_px(c, x0 + x, y0 + y, p);
                }
        }
    for (int i = 0; i < LEV_ENEMY_SLOTS; i++) {
        const uint8_t* e = &bytes[size_t(1 + 4 * i)];
        int x = (e[1] << 8 | e[2]) * 8, y = e[3] * 8;
        if (e[0] == 0 && x == 0 && y == 0) continue;
        fill_rect(c, x, y, 24, 1, rgb(255, 60, 60));
        fill_rect(c, x, y + 23, 24, 1, rgb(255, 60, 60));
        fill_rect(c, x, y, 1, 24, rgb(255, 60, 60));
        fill_rect(c, x + 23, y, 1, 24, rgb(255, 60, 60));
    }
    return c;
}

static Canvas halve(const Canvas& pic) {
    Canvas half = make_canvas(std::max(1, pic.w / 2), std::max(1, pic.h / 2), BLACK);
    for (int y = 0; y < half.h; y++)
        for (int x = 0; x < half.w; x++) put_px(half, x, y, get_px(pic, 2 * x, 2 * y));
    return half;
}

Canvas make_contact_sheet(const std::vector<Archive>& archives, const std::string& filter) {
    std::vector<Canvas> tile_sheets;
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int y = GAP;
    for (const Archive& archive : archives) {
        bool any = false;
        int x = GAP, shelf = 0;
        for (const ZdaEntry& entry : archive.entries) {
            Canvas pic;
            if (!filter.empty() && entry.name.find(filter) == std::string::npos &&
                archive.name != filter)
                continue;
            bool level =
                entry.name.size() > 4 && entry.name.compare(entry.name.size() - 4, 4, ".lev") == 0;
            if (level) {
                pic = draw_level_picture(entry.bytes, level_tiles(archive.name, &tile_sheets),
                                         liquid_colours[level_tileset(archive.name)]);
                if (filter.empty()) pic = halve(pic);  // the whole set: levels at half size
            } else if (entry.name.size() < 4 ||
                       entry.name.compare(entry.name.size() - 4, 4, ".bmp") != 0 ||
                       !decode_bmp(entry.bytes, &pic)) {
                continue;
            }
            if (!any) {
                headings.push_back({archive.name, y});
                y += CAPTION + 4;
                any = true;
            }
            if (level) {
                // long levels are cut into strips of the sheet's width, one under the other
                std::string caption = entry.name.substr(0, entry.name.size() - 4);
                const int strip = SHEET_WIDTH - 2 * GAP;
                if (x > GAP) y += shelf + GAP;
                for (int sx = 0; sx < pic.w; sx += strip) {
                    Canvas part = crop(pic, sx, 0, std::min(strip, pic.w - sx), pic.h);
                    placed.push_back({sx == 0 ? caption : "", part, GAP, y});
                    y += part.h + CAPTION + 2;
                }
                x = GAP;
                shelf = 0;
                y += GAP;
                continue;
            }
            if (!filter.empty())
                pic = scale_up(pic,
                               std::clamp(1400 / pic.w, 1, 6));  // a close look at a few pictures
            else if (pic.w <= 140 && pic.h <= 140)
                pic = scale_up(pic, 3);
            else if (pic.w <= 360 && pic.h <= 480)
                pic = scale_up(pic, 2);
            std::string caption = entry.name.substr(0, entry.name.size() - 4);
            int need = std::max(pic.w, int(caption.size()) * 4);
            if (x + need > SHEET_WIDTH - GAP && x > GAP) {
                y += shelf + GAP;
                x = GAP;
                shelf = 0;
            }
            placed.push_back({caption, pic, x, y});
            x += need + GAP;
            shelf = std::max(shelf, pic.h + CAPTION);
        }
        if (any) y += shelf + 2 * GAP;
    }
    Canvas sheet = make_canvas(SHEET_WIDTH, std::max(y, 16), rgb(28, 28, 36));
    for (const auto& [name, hy] : headings) {
        fill_rect(sheet, 0, hy - 2, SHEET_WIDTH, CAPTION + 2, rgb(60, 60, 90));
        draw_tiny_text(sheet, GAP, hy, name, rgb(255, 240, 140));
    }
    for (const Placed& p : placed) {
        draw_tiny_text(sheet, p.x, p.y, p.caption, rgb(200, 200, 210));
        paste_picture(sheet, p.picture, p.x, p.y + CAPTION);
    }
    return sheet;
}
