// The program: start-up, the choice after loading, the game flow and the shutdown.
#pragma once
#include <cstdint>
#include <cstdio>

// What the command line asks of start-up. The presenter choice (zoom_antialias, zoom_scale2x)
// and the graphics flag (alt_graphics) are globals of the video module, set by the same read.
struct CommandLine {
    int test_mode = 0;   // "-t": the test stage before the title
    int fullscreen = 0;  // full-screen 640x480
    int zoom = 0;        // the 320x240 frame doubled to 640x480
    int audio_rate = 44100;
    int video_bpp = 16;
};

enum CommandLineResult { COMMAND_LINE_RUN = 0, COMMAND_LINE_HELP = 1 };

// Where start-up goes after loading: the test stage, straight to the title in the language
// of the settings' "fast" value, or through the start-up screens.
enum StartRoute { START_TEST_STAGE, START_FAST, START_SCREENS };

constexpr int WHEEL_SYMBOL_COUNT = 36;
// The rest angle of each symbol of the entry wheel (512 steps per turn).
extern int32_t wheel_angles[WHEEL_SYMBOL_COUNT];

// Clears zoom_antialias, zoom_scale2x and alt_graphics, then reads the options after the
// program name left to right; a later option overrides an earlier one, unknown ones are
// ignored. Stops at "-h" and returns COMMAND_LINE_HELP.
int parse_command_line(int argc, char** argv, CommandLine* options);
void print_help(FILE* out);
StartRoute choose_start_route(int test_mode, int fast_start);
// Runs the chosen route: the test stage, the fast start's language, or the start-up screens.
void run_start_route(StartRoute route);
void fill_wheel_angles();

int run_game(int argc, char** argv);
// The start-up of run_game: the platform brought up and every fixed resource loaded.
void start_game(int argc, char** argv, CommandLine* options);
// The heroine's counters and the liquid of the test stage, before its run starts.
void prepare_test_stage();
