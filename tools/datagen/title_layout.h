// Where the title picture may paint its figures: above the band in which the title screens
// draw their texts (the menu, options, hiscores and both wheels), so no line crosses them.
#pragma once

struct TitleBox {
    int x, y, w, h;
};

// The texts of the title screens are drawn in rows 88 to 196 (below them only the scroll strip
// and the footer, which run the screen's full width).
constexpr int TITLE_TEXT_TOP = 88;

// The heroine on a ledge at the left and a beetle on the ridge at the right, both standing on
// the horizon just over the text band.
constexpr TitleBox title_figure_boxes[] = {
    {0, 40, 48, 48},
    {272, 62, 32, 26},
};
