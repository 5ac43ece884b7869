/*
 * Runs the real game in a scratch directory. The constructor makes a temporary folder, links the
 * data archives into it, copies the test level files there, changes into it, installs the scripted
 * pad and clock and calls start_game. Tests then start a stage and step it with run_frames, which
 * stops once run_stage_frame reports that the run left and stores leave_stage's result as outcome.
 * The destructor leaves a stage that is still running, shuts the game down, returns to the
 * previous directory and deletes the folder. The scripted buttons and clock are file-level globals
 * shared by every driver.
 */
#include "support/game_driver.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/shutdown.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "screens/entry.h"

namespace fs = std::filesystem;

namespace {

PadButtons scripted_buttons{};
uint32_t scripted_ms = 1000;

void read_scripted_pad(PadButtons& buttons) {
    buttons = scripted_buttons;
}

uint32_t read_scripted_clock() {
    // Each read returns the current millisecond in timer ticks and then moves it on by one. Reads
    // at 1000 and 1001 give 1000 and 1001 times timer_ticks_per_ms.
    return scripted_ms++ * timer_ticks_per_ms;
}

}  // namespace

void advance_clock(uint32_t ms) {
    scripted_ms += ms;
}

void set_held_buttons(const std::vector<int>& buttons) {
    scripted_buttons.fill(0);
    // Numbers outside 0 to PAD_BUTTON_COUNT - 1 are dropped rather than held.
    for (int b : buttons)
        if (b >= 0 && b < PAD_BUTTON_COUNT) scripted_buttons[b] = 1;
}

void set_held_buttons(std::initializer_list<int> buttons) {
    set_held_buttons(std::vector<int>(buttons));
}

GameDriver::GameDriver(std::vector<std::string> args) {
    previous_dir = fs::current_path().string();
    std::string name = (fs::temp_directory_path() / "kestrune-game-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place through data(); without the folder nothing
    // after this can run, so a failure aborts.
    if (!mkdtemp(name.data())) std::abort();
    folder = name;
    fs::path run_dir = KESTRUNE_RUN_DIR;
    // The data folder links each archive of the data set, so a test may replace one in it.
    fs::create_directory(fs::path(folder) / "data");
    for (const fs::directory_entry& archive : fs::directory_iterator(run_dir / "data"))
        fs::create_symlink(archive.path(), fs::path(folder) / "data" / archive.path().filename());
    // Level files that are missing from the run directory are skipped.
    for (const char* file : {"test.lev", "test.bmp", "testbck.bmp"})
        if (fs::exists(run_dir / file)) fs::copy_file(run_dir / file, fs::path(folder) / file);
    fs::current_path(folder);

    set_held_buttons({});
    // Both flags are cleared before start-up, so an earlier run leaves no pending abort or quit.
    abort_screen = quit_requested = 0;
    pad_state_source = read_scripted_pad;
    timer_counter_source = read_scripted_clock;
    // argv[0] is the program name, and the arguments point into args' own buffers, which live
    // until the constructor returns.
    std::vector<char*> argv{const_cast<char*>("kestrune")};
    for (std::string& a : args) argv.push_back(a.data());
    CommandLine options;
    start_game(int(argv.size()), argv.data(), &options);
}

GameDriver::~GameDriver() {
    if (running) leave_stage(run);
    shutdown_game();
    fs::current_path(previous_dir);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void GameDriver::start_test_stage() {
    prepare_test_stage();
    start_stage("test", TEST_BACKGROUND, 0, TEST_TILESET_SLOT, STATE_GET_READY, 140);
}

void GameDriver::start_stage(const char* name, int background, int song, int tileset,
                             int start_state, int limit_s) {
    set_up_stage(run, name, background, song, tileset, start_state, limit_s);
    running = 1;
}

int GameDriver::run_frames(int n, std::initializer_list<int> held) {
    return run_frames(n, std::vector<int>(held));
}

int GameDriver::run_frames(int n, const std::vector<int>& held) {
    set_held_buttons(held);
    int frames = 0;
    while (frames < n && running) {
        frames++;
        if (run_stage_frame(run)) {
            // leave_stage runs once here and running is cleared, so the destructor does not leave
            // the run a second time.
            outcome = leave_stage(run);
            running = 0;
        }
    }
    return frames;
}

void GameDriver::press(int button) {
    run_frames(1, {button});
    // The second frame holds nothing, and that release frame is where the event comes.
    run_frames(1);
}

uint32_t GameDriver::rgb(int x, int y) const {
    SDL_Surface* s = screen;
    SDL_LockSurface(s);
    const uint8_t* p =
        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t value = 0;
    if (s->format->BytesPerPixel == 2) {
        value = *reinterpret_cast<const uint16_t*>(p);
    } else {
        // Any depth other than 2 is read as three little-endian bytes, so a fourth byte is never
        // looked at.
        value = p[0] | (p[1] << 8) | (p[2] << 16);
    }
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    // SDL_GetRGB turns the raw value into 8-bit channels through the surface's own format.
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

void GameDriver::save_screen(const std::string& path) const {
    SDL_SaveBMP(screen, path.c_str());
}
