// Draws one frame of the state loop into screen, the stage's layers in their order.
#pragma once

extern int bg_scroll_target;

void render_screen_state(int state, int bonus_stage, int boss_stage, int draw_scene, int fade,
                         const int* banner_x, int view_x);
void draw_stage_banner(int state, const int* banner_x, int boss_stage, int bonus_stage);
// The background's target vertical offset for a picture with range R and the heroine at y.
int background_target(int range, int y, int fixed);
// "WARP ZONE!" slides in, holds and slides out with the fade: its left edge.
int warp_text_x(int fade, int half_width);
// The overlay level of the level-done scene outside bonus stages.
int level_done_overlay(int fade);
