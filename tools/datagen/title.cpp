// The "title" archive: the big font, the result banners, the scroll strip, the title
// picture, the publisher's logo and mascot, and the language flags.
#include "art.h"
#include "dataset.h"

namespace {

// The 16x16 font: 16 glyphs a row, A-Z, 0-9, then : . , ( ) - ! ? '
Canvas make_big_font() {
    std::vector<Canvas> glyphs = big_font_glyphs();
    Canvas sheet = make_canvas(256, 48, MAGENTA);
    for (size_t i = 0; i < glyphs.size(); i++)
        blit(sheet, glyphs[i], int(i % 16) * 16, int(i / 16) * 16);
    return sheet;
}

}  // namespace

std::vector<ZdaEntry> make_title_entries() {
    std::vector<ZdaEntry> entries;
    entries.push_back(picture_entry("font243", make_big_font()));
    return entries;
}
