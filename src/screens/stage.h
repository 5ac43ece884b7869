// The state loop: one title, name entry or stage, frame by frame, until its outcome.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <array>
#include <cstdint>

#include "gameplay/stage_states.h"
#include "screens/stage_view.h"

constexpr int BACKGROUND_COUNT = 15;
constexpr int TEST_BACKGROUND = -1;  // the plain file "testbck.bmp"
constexpr int PAUSE_LOCK_FRAMES = 90;

// What one call of run_stage keeps between its frames (a bonus stage has its own).
struct StageRun {
    int state;
    int fade;  // overlay level: 0 or less covers the scene, near 255 hardly
    std::array<int, BANNER_COUNT> banner_x;
    int tally_timer;
    int music_started;
    int outcome;
    Mix_Music* stage_song;
    int stage_limit;
    int clock_limit;
    int bonus_stage;
    int boss_stage;
    int finished;  // set when the run leaves through its exit
    int view_x;
};

extern const char* const background_names[BACKGROUND_COUNT];
extern int pause_lock;
extern int paused_time_left;

// Runs one title, name entry or stage and returns its outcome.
int run_stage(const char* name, int background, int song, int tileset, int start_state,
              int limit_s);

// The parts of one run, in frame order; the screen tests drive them one by one.
void set_up_stage(StageRun& run, const char* name, int background, int song, int tileset,
                  int start_state, int limit_s);
// One frame; returns 0 while the run goes on, 1 once it has left through its exit.
int run_stage_frame(StageRun& run);
int leave_stage(StageRun& run);
// The first letters of a level name tell a bonus or boss stage.
int is_bonus_stage_name(const char* name);
int is_boss_stage_name(const char* name);
// The stage's time limit with the time cheat: at most 999 seconds.
int stage_time_limit(int limit_s, int ordinary_stage);
