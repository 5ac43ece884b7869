// Drawing of the play field: the map's tile planes, the sky bands and the heroine.
#pragma once

// Plane 0 is the main plane behind the sprites, plane 1 the front plane with the checkpoint.
// camera is the view's left edge in level pixels with the screen shake added.
void draw_map_layer(int plane, int camera, int bonus);
void draw_backdrop_bands();
// Returns 1 when the heroine is above the top edge (then marker_flag 0 draws only her
// off-top marker), else 0.
int draw_player(int state, int marker_flag);
// Screen x of the heroine.
int player_screen_x();
// Horizontal offset of a sky band: (scroll + camera_x / 4) wrapped into the picture width.
int band_offset(int scroll_part, int width);
