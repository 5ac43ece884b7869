/*
 * Turns the boss's state and time in state into an entry of its sprite sheet and draws it. Rows
 * that VAZEDOR has sunk are cropped, and the boss blinks while flash runs. Each draw_boss call
 * counts flash down by one outside the pause. draw_chase_wave draws the wave at the view's left
 * edge and lowers it frame by frame while the heroine dies or the camera stands at the level's
 * right end.
 */
#include "gameplay/draw_boss.h"

#include <SDL/SDL.h>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/units.h"
#include "platform/blit.h"
#include "platform/video.h"

int boss_logical_frame() {
    int t = boss.state_time;
    int state = boss.state;
    // ZIDEDA's strike rises through frames 12-15 and falls back to 12 at t = 6. ZURAV's charge
    // holds frame 10 for t 2 to 5.
    if (boss_index == ZIDEDA && state == POSE_FAR_ACTION) return t <= 3 ? 12 + t : 12 + (6 - t);
    if (boss_index == ZURAV && state == POSE_NEAR_ACTION) return t <= 1 ? 8 + t : t <= 5 ? 10 : 11;
    if (boss_index == VEZOD && state == POSE_OWN_SEQUENCE) {
        if (t > 8) return 10;
        // The drop-in counts up from 0, the jump from -10: the row is read by floor division.
        int r = 8 + shift_down(-t, 2);
        // The row's four frames run in reverse: t = -10 gives r = 10 and frame 9.
        return (r & ~3) + 3 - (r & 3);
    }
    if (state == POSE_OWN_SEQUENCE) return boss_state_first_frame(POSE_IDLE) + (t & 3);
    return boss_state_first_frame(state) + t;
}

int boss_frame_entry(int logical) {
    if (logical < 0) return -1;
    // Facing left every frame is drawn as it is; the last boss's idle and lunge frames lie in
    // the second half of its sheet.
    if (boss.facing == 1) return logical < 2 * boss_frame_count ? logical : -1;
    if (logical >= boss_frame_count) return -1;
    // Facing right, each group of four is reversed in the second half: logical 5 gives count + 6.
    return boss_frame_count + (logical & ~3) + 3 - (logical & 3);
}

int boss_sink_depth() {
    if (boss_index != VAZEDOR || boss.state != POSE_OWN_SEQUENCE) return 0;
    int t = boss.state_time;
    int s = t <= 9 ? 8 * t : t <= 15 ? 80 : 8 * (25 - t);
    if (s < 0) s = 0;
    return s > boss.height ? boss.height : s;
}

void draw_boss(int state, int camera) {
    int sink = boss_sink_depth();
    int visible = boss.height - sink;
    if (boss.flash != 0 && state != STATE_PAUSE) boss.flash--;
    // The boss is hidden on frames whose flash has bit 4 set, blinking every 4 frames, and once
    // fully sunk.
    if ((boss.flash != 0 && (boss.flash & 4) != 0) || visible <= 0) return;
    int entry = boss_frame_entry(boss_logical_frame());
    if (entry < 0 || entry >= 2 * boss_frame_count || !boss_frames) return;
    SDL_Surface* frame = boss_frames[entry];
    if (!frame) return;
    SDL_Rect source = {0, 0, Uint16(boss.width), Uint16(visible)};
    SDL_Rect to = {Sint16(boss.x - camera), Sint16(boss.y + sink), 0, 0};
    blit_surface(frame, &source, screen, &to);
}

void draw_chase_wave() {
    SDL_Surface* frame = wave_frames[(liquid_tick & 31) / 4];
    if (dying || camera_x == level.width_px - SCREEN_W) {
        overlay_tick++;
    } else {
        overlay_tick = 0;
    }
    if (!frame) return;
    int w = frame->w, h = frame->h;
    if (camera_x == 0 || overlay_tick >= h) return;
    SDL_Rect source = {0, 0, Uint16(w), Uint16(h - overlay_tick)};
    SDL_Rect to = {Sint16(camera_x <= w ? camera_x - w : 0), Sint16(SCREEN_H - h + overlay_tick), 0,
                   0};
    blit_surface(frame, &source, screen, &to);
}
