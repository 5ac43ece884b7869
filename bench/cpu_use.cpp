// Processor time against wall time while the game runs headless at 60 frames per second, and
// the drawings that pacing skipped because a frame came late.
//
// title: the real program in a scratch folder (the data set linked in, a vessa.cfg with fast=1
//        so it goes straight to the title), stopped with SIGTERM after the given seconds.
// play:  a forked copy of the game started the same way, playing the first stage with the real
//        clock and a scripted pad (run right, jump, shoot) for the given seconds; it counts the
//        frames and the drawings skipped.
// Processor time is what getrusage (RUSAGE_CHILDREN) reports for the whole child, start-up
// included; wall time runs from starting the child to reaping it.
//
// Run it from the folder that holds the data set:
//     cd build/run && ../bench/bench_cpu_use [--seconds S] [--runs N] [--game PROGRAM]
// (--game names another build of the program for the title run; the play run is this build.)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "screens/entry.h"
#include "screens/game_flow.h"
#include "screens/stage.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double cpu_goal_pct = 15.0;
const char* game_program = KESTRUNE_GAME;

struct RunFigures {
    double cpu_s = 0;
    double wall_s = 0;
    long frames = 0;  // play only: every frame, those in STATE_PLAY, the drawings skipped
    long playing = 0;
    long skipped = 0;
    double pct() const { return wall_s > 0 ? 100.0 * cpu_s / wall_s : 0; }
};

double now_s() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double children_cpu_s() {
    rusage use;
    getrusage(RUSAGE_CHILDREN, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// A working folder of the game's own: the data set linked in and a settings file that starts
// at the title in English.
std::string make_run_folder(const fs::path& data_set) {
    std::string name = (fs::temp_directory_path() / "kestrune-cpu-XXXXXX").string();
    if (!mkdtemp(name.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    fs::create_directory(fs::path(name) / "data");
    for (const fs::directory_entry& archive : fs::directory_iterator(data_set / "data"))
        fs::create_symlink(archive.path(), fs::path(name) / "data" / archive.path().filename());
    FILE* cfg = std::fopen((fs::path(name) / "vessa.cfg").c_str(), "w");
    if (cfg == nullptr) {
        std::perror("vessa.cfg");
        std::exit(1);
    }
    std::fputs("fast=1\n", cfg);
    std::fclose(cfg);
    return name;
}

void sleep_s(double seconds) {
    timespec t{time_t(seconds), long((seconds - double(time_t(seconds))) * 1e9)};
    while (nanosleep(&t, &t) != 0) {
    }
}

RunFigures run_title(const std::string& folder, double seconds) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    char* argv[] = {const_cast<char*>(game_program), nullptr};
    const double cpu_before = children_cpu_s();
    const double start = now_s();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game_program, &actions, nullptr, argv, environ);
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", game_program);
        std::exit(1);
    }
    sleep_s(seconds);
    kill(pid, SIGTERM);  // SDL turns it into the quit event
    int status = 0;
    waitpid(pid, &status, 0);
    RunFigures figures;
    figures.wall_s = now_s() - start;
    figures.cpu_s = children_cpu_s() - cpu_before;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "the title run ended with status %d\n", status);
    return figures;
}

PadButtons held{};

void read_script_pad(PadButtons& buttons) {
    buttons = held;
}

void start_first_stage(StageRun& run) {
    level_position = 0;
    lives = 99;
    player.health = MAX_HEALTH;
    health_bar = MAX_HEALTH * 16;
    score = 0;
    build_liquid_frames(0);
    select_sky_backdrop(stage_settings.sky[0]);
    set_up_stage(run, "world1_level1", stage_settings.background[0], stage_settings.song[0],
                 stage_settings.tileset[0], STATE_GET_READY, STAGE_TIME_LIMIT);
}

// The child's side of a play run: start-up, then the first stage until the seconds are up.
// Writes the frames, the frames in play and the skipped drawings to fd.
[[noreturn]] void play_in_child(const std::string& folder, double seconds, int fd) {
    if (chdir(folder.c_str()) != 0) _exit(1);
    pad_state_source = read_script_pad;
    char program[] = "kestrune";
    char* game_args[] = {program, nullptr};
    CommandLine options;
    start_game(1, game_args, &options);
    open_archive("w1", WORLD_ARCHIVE_SLOT);
    StageRun run{};
    start_first_stage(run);
    long counts[3] = {0, 0, 0};
    long frame = 0;
    const double end = now_s() + seconds;
    while (now_s() < end) {
        held.fill(0);
        if (run.state != STATE_PLAY) {
            // Jump released every fourth frame: the get-ready banners let play begin.
            if (frame % 4 < 2) held[PAD_JUMP] = 1;
        } else {
            held[PAD_RIGHT] = 1;
            if (frame % 50 < 25) held[PAD_JUMP] = 1;
            if (frame % 7 == 0) held[PAD_FIRE] = 1;
        }
        frame++;
        if (run_stage_frame(run)) {
            leave_stage(run);
            start_first_stage(run);
        }
        counts[0]++;
        counts[1] += run.state == STATE_PLAY;
        counts[2] += skip_draw;
    }
    if (write(fd, counts, sizeof counts) != ssize_t(sizeof counts)) _exit(1);
    _exit(0);
}

RunFigures run_play(const std::string& folder, double seconds) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    const double cpu_before = children_cpu_s();
    const double start = now_s();
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        play_in_child(folder, seconds, out[1]);
    }
    close(out[1]);
    long counts[3] = {0, 0, 0};
    const bool read_all = read(out[0], counts, sizeof counts) == ssize_t(sizeof counts);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    RunFigures figures;
    figures.wall_s = now_s() - start;
    figures.cpu_s = children_cpu_s() - cpu_before;
    figures.frames = counts[0];
    figures.playing = counts[1];
    figures.skipped = counts[2];
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "the play run ended with status %d\n", status);
    return figures;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename T>
T minimum(const std::vector<T>& v) {
    return *std::min_element(v.begin(), v.end());
}

void print_line(const char* what, const std::vector<RunFigures>& runs) {
    std::vector<double> pcts;
    for (const RunFigures& r : runs) pcts.push_back(r.pct());
    const double worst = *std::max_element(pcts.begin(), pcts.end());
    std::printf(
        "%-6s cpu/wall  min %5.1f %%  median %5.1f %%  max %5.1f %%   goal <= %.0f %%  %s\n", what,
        minimum(pcts), median(pcts), worst, cpu_goal_pct,
        median(pcts) <= cpu_goal_pct ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--game") == 0) game_program = argv[i + 1];
    }
    if (seconds <= 0 || runs <= 0 || !fs::is_directory("data")) {
        std::fprintf(stderr,
                     "usage: run from the folder of the data set: bench_cpu_use [--seconds S] "
                     "[--runs N] [--game PROGRAM]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path data_set = fs::absolute(".");

    std::vector<RunFigures> title, play;
    for (int i = 0; i < runs; i++) {
        const std::string folder = make_run_folder(data_set);
        title.push_back(run_title(folder, seconds));
        play.push_back(run_play(folder, seconds));
        fs::remove_all(folder);
        std::printf(
            "run %d: title %.2f s cpu in %.2f s (%.1f %%); play %.2f s cpu in %.2f s "
            "(%.1f %%), %ld frames (%ld in play), %ld drawings skipped\n",
            i + 1, title.back().cpu_s, title.back().wall_s, title.back().pct(), play.back().cpu_s,
            play.back().wall_s, play.back().pct(), play.back().frames, play.back().playing,
            play.back().skipped);
        std::fflush(stdout);
    }
    print_line("title", title);
    print_line("play", play);
    std::vector<long> skipped, frames;
    for (const RunFigures& r : play) {
        skipped.push_back(r.skipped);
        frames.push_back(r.frames);
    }
    std::printf("play   drawings skipped (late frames)  min %ld  median %ld  of %ld frames\n",
                minimum(skipped), median(skipped), median(frames));
    return 0;
}
