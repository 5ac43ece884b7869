// The contact sheet: every picture of the data set on one PNG, archive by archive.
#include <algorithm>

#include "canvas.h"
#include "dataset.h"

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

Canvas make_contact_sheet(const std::vector<Archive>& archives, const std::string& filter) {
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int y = GAP;
    for (const Archive& archive : archives) {
        bool any = false;
        int x = GAP, shelf = 0;
        for (const ZdaEntry& entry : archive.entries) {
            Canvas pic;
            if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".bmp") != 0)
                continue;
            if (!decode_bmp(entry.bytes, &pic)) continue;
            if (!any) {
                headings.push_back({archive.name, y});
                y += CAPTION + 4;
                any = true;
            }
            if (!filter.empty() && entry.name.find(filter) == std::string::npos &&
                archive.name != filter)
                continue;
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
