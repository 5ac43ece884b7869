// Where the last story picture, "story12", paints the sisters. The ending shows that picture
// centred on the screen (20 rows lower than the story pages do) and writes its title, version,
// congratulations, score and prompt over it, so the sisters stand in the band between the
// version line and the congratulations, where no text of the ending falls.
#pragma once

struct StoryBox {
    int x, y, w, h;
};

// In picture pixels (the picture is 320 x 200). On the ending screen the picture begins at
// row (240 - 200) / 2 = 20, so the band of the sisters is screen rows 80 to 148.
constexpr int STORY12_FIGURE_TOP = 60;
constexpr int STORY12_FIGURE_BOTTOM = 128;  // one past the last row

// Vessa on the left and Ilvie on the right, facing each other on the crest of the hill; each
// figure is drawn whole inside its box, feet on the box's bottom row.
constexpr StoryBox story12_figure_boxes[] = {
    {124, 68, 36, 60},
    {162, 80, 30, 48},
};
