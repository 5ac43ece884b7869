// The game flow: the title, the worlds and their stages, the story, the ending and the
// hiscore entry, until the player chooses EXIT.
#pragma once
#include <array>
#include <cstdint>

#include "gameplay/attempt.h"  // STAGES_PER_WORLD

constexpr int WORLD_COUNT = 7;
constexpr int STAGE_POSITION_COUNT = WORLD_COUNT * STAGES_PER_WORLD;
constexpr int STAGE_TIME_LIMIT = 160;  // seconds

// What each stage position draws and plays with.
struct StageSettings {
    std::array<uint8_t, STAGE_POSITION_COUNT> background;  // index into background_names
    std::array<uint8_t, STAGE_POSITION_COUNT> sky;         // index into backdrop_names; 0 none
    std::array<uint8_t, STAGE_POSITION_COUNT> song;        // index into song_names
    std::array<uint8_t, STAGE_POSITION_COUNT> tileset;     // tileset slot
};
extern const StageSettings stage_settings;

// "-t": the test stage ran before the title, and every stage plays on the plain test
// background with tileset slot 7.
extern int test_mode;
// Bonus entrances of the stages finished so far in this game.
extern int bonus_entries_before;

// One run of the state loop: the title, the name entry or a stage. The game runs run_stage;
// a test may script the runs instead.
using StageRunner = int (*)(const char* name, int background, int song, int tileset,
                            int start_state, int limit_s);
extern StageRunner stage_runner;

// One pass of the flow: the title, then a game if one is started, the name entry and the
// settings. Returns 0 when the program is to shut down (quit_requested was set).
int run_flow_pass();
// Passes until the player quits.
void run_game_flow();
