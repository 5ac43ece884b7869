// The hidden trainer: four options for the following games, over a moving picture, after the
// hidden sequence of the first stage was finished with 7 rubies.
#pragma once
#include <SDL/SDL.h>

#include <array>
#include <cstdint>

enum TrainerOption {
    TRAINER_INFINITE_LIVES = 0,
    TRAINER_INFINITE_TIME = 1,
    TRAINER_STATUS = 2,
    TRAINER_START_LEVEL = 3,
    TRAINER_OPTION_COUNT = 4,
};

constexpr int TRAINER_TABLE_SIZE = 320 * 240 * 2;  // two offset bytes per screen pixel
constexpr int TRAINER_TEXTURE_SIDE = 256;
constexpr int TRAINER_ENDING_LEVEL = 64;  // "START AT LEVEL" value that goes to the ending
constexpr int TRAINER_SCROLL_LENGTH = 691;

extern const std::array<int32_t, TRAINER_OPTION_COUNT> trainer_option_max;
extern const char* const status_pips[6];
extern const char trainer_scroll_text[];

struct TrainerScreen {
    std::array<int, TRAINER_OPTION_COUNT> value;
    int cursor;
    int t;  // frames since the screen began
    int scroll_x;
    int scroll_first;
    int scroll_count;
};

// The moving picture's resources: the logo, the texture and the offset table.
struct TrainerPictures {
    SDL_Surface* logo;
    SDL_Surface* texture;  // locked while the screen runs
    uint8_t* table;
    int table_size;
};

TrainerScreen start_trainer_screen();
// The released button of this frame; returns 1 when it leaves the screen.
int step_trainer_input(TrainerScreen& s, int event);
void step_trainer_scroll(TrainerScreen& s);
// What an option's row shows at x 224 ("OFF", "ON", pips, a stage, "BOSS" or "ENDING").
const char* trainer_display(const TrainerScreen& s, int option, char* buffer, int size);
// Width of the cursor bar on the row under the cursor.
int trainer_cursor_width(const TrainerScreen& s);
// The six trainer words for the options as they stand.
void store_trainer_options(const TrainerScreen& s);
// The picture effect can run: a full table, a big enough texture in the screen's own format.
int trainer_effect_ready(const TrainerPictures& p);
// The moving picture for frame t, or black when its resources are not all there.
void draw_trainer_effect(const TrainerPictures& p, int t);
void draw_trainer(const TrainerScreen& s, const TrainerPictures& p);
// The whole screen until start or jump (or abort_screen); stores the options on leaving.
void run_trainer_menu();
