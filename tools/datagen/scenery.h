// Painted scenery shared by the backgrounds and the story pictures: a sky gradient with stars,
// a sun or moon and haze, then up to four silhouette layers (far to near) with trees.
#pragma once
#include <array>

#include "canvas.h"

enum Shape { SHAPE_PEAKS, SHAPE_HILLS, SHAPE_DUNES, SHAPE_FLAT, SHAPE_CAVE };

struct Layer {
    Rgb colour;
    int base;   // ridge height above which the sky shows (pixels from the top)
    int amp;    // how far the ridge rises above the base
    int cell;   // width of the noise lattice: small for jagged, large for rolling
    int shape;  // Shape
    int caps;   // 1: snow on the peaks
};

struct Scene {
    Rgb sky_top, sky_mid, sky_bottom;
    int layer_count;
    std::array<Layer, 4> layers;
    Rgb haze;
    int stars;         // number of stars in the sky
    int sun_x, sun_y;  // sun or moon (radius 0: none)
    int sun_r;
    Rgb sun;
    int trees;  // 0 none, 1 pines, 2 acacias, 3 swamp trees, 4 cacti, 5 stalactites
    Rgb tree;
    Rgb star_colour = WHITE;
};

// The landscape of world 1..7 for a 720x300 picture.
Scene world_scene(int world);
// The same landscape squeezed into a 240-high picture.
Scene fitted(Scene s);
Canvas draw_scene(const Scene& s, int w, int h, uint32_t seed);
void draw_tree(Canvas& c, int kind, int x, int ground, int size, Rgb col);
