// Runs the real program headless for the screen tests: its start-up in a scratch working
// directory that holds the generated data set, a scripted pad, a clock that moves one
// millisecond per read (so every frame reaches its slot at once and none is late), and a stage
// run driven frame by frame. The screen can be read back or saved as a BMP to look at.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/input.h"
#include "screens/stage.h"

struct GameDriver {
    std::string previous_dir;
    std::string folder;
    StageRun run{};
    int running = 0;  // a stage run is set up and has not left yet
    int outcome = 0;  // what the run returned once it left

    // Starts the program with the given command-line options (after the program name).
    explicit GameDriver(std::vector<std::string> args = {"-t"});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // The test stage as "-t" starts it.
    void start_test_stage();
    void start_stage(const char* name, int background, int song, int tileset, int start_state,
                     int limit_s);
    // Runs up to n frames with the pad buttons held; stops when the run leaves. Returns the
    // frames run.
    int run_frames(int n, std::initializer_list<int> held = {});
    int run_frames(int n, const std::vector<int>& held);
    // Holds a button for a frame and releases it on the next: the event comes with the release.
    void press(int button);
    // Runs frames with nothing held until the predicate holds (true) or max frames passed.
    template <typename F>
    bool run_until(F done, int max) {
        for (int i = 0; i < max && running; i++) {
            if (done()) return true;
            run_frames(1);
        }
        return done();
    }
    // Pixel (x, y) of screen as 8-bit r, g, b packed as 0xRRGGBB.
    uint32_t rgb(int x, int y) const;
    void save_screen(const std::string& path) const;
};

// Moves the scripted clock on by ms milliseconds at once, as a long wait would.
void advance_clock(uint32_t ms);

// The pad buttons the scripted pad holds now.
void set_held_buttons(std::initializer_list<int> buttons);
void set_held_buttons(const std::vector<int>& buttons);
