// The command line, the route after loading, and the real program run from start-up to exit.
#include "screens/entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio_fixtures.h"
#include "platform/picture_fixture.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "scratch_folder.h"
#include "screens/texts.h"
#include "zda_writer.h"

namespace {

struct Parsed {
    int result;
    CommandLine options;
    int antialias, scale2x, mgfx;
};

Parsed parse(std::vector<std::string> args) {
    // Leftovers of an earlier read must not survive: the read starts from cleared flags.
    zoom_antialias = zoom_scale2x = alt_graphics = 1;
    std::vector<char*> argv{const_cast<char*>("kestrune")};
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p{};
    p.result = parse_command_line(static_cast<int>(argv.size()), argv.data(), &p.options);
    p.antialias = zoom_antialias;
    p.scale2x = zoom_scale2x;
    p.mgfx = alt_graphics;
    return p;
}

struct CommandLineCase {
    std::vector<std::string> args;
    int test_mode, fullscreen, zoom, audio_rate, video_bpp, antialias, scale2x, mgfx;
};

TEST(CommandLine, OptionsApplyLeftToRight) {
    const CommandLineCase cases[] = {
        // args                     test fs zoom rate   bpp aa s2x mgfx
        {{}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-fs"}, 0, 1, 1, 44100, 16, 0, 0, 0},
        {{"-fs", "-aa"}, 0, 1, 1, 44100, 16, 1, 0, 0},
        {{"-aa", "-fs"}, 0, 1, 1, 44100, 16, 1, 0, 0},
        {{"-fs", "-w"}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-aa", "-w"}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-s2x", "-w"}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-w", "-fs"}, 0, 1, 1, 44100, 16, 0, 0, 0},
        {{"-x2"}, 0, 0, 1, 44100, 16, 0, 0, 0},
        {{"-aa", "-x2"}, 0, 0, 1, 44100, 16, 0, 0, 0},
        {{"-s2x", "-x2"}, 0, 0, 1, 44100, 16, 0, 0, 0},
        {{"-s2x", "-aa"}, 0, 0, 1, 44100, 16, 1, 0, 0},
        {{"-aa", "-s2x"}, 0, 0, 1, 44100, 16, 0, 1, 0},
        {{"-s2x", "-b24"}, 0, 0, 1, 44100, 24, 0, 1, 0},
        {{"-b24", "-s2x"}, 0, 0, 1, 44100, 16, 0, 1, 0},
        {{"-b24"}, 0, 0, 0, 44100, 24, 0, 0, 0},
        {{"-b24", "-b16"}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-a11"}, 0, 0, 0, 11025, 16, 0, 0, 0},
        {{"-a22"}, 0, 0, 0, 22050, 16, 0, 0, 0},
        {{"-a11", "-a44"}, 0, 0, 0, 44100, 16, 0, 0, 0},
        {{"-mgfx"}, 0, 0, 0, 44100, 16, 0, 0, 1},
        {{"-t"}, 1, 0, 0, 44100, 16, 0, 0, 0},
        {{"-t", "-fs", "-b24", "-a22", "-mgfx"}, 1, 1, 1, 22050, 24, 0, 0, 1},
        // Only whole, exact matches count: prefixes, extensions and other cases change nothing.
        {{"-",      "-f",    "-fsx", "--fs",  "-FS",    "-x",    "-x2x", "-a",
          "-a4",    "-a440", "-b",   "-b32",  "-s2",    "-s2x2", "-aa ", "w",
          "-mgfx2", "-T",    "-hh",  "-help", "--help", "h",     ""},
         0,
         0,
         0,
         44100,
         16,
         0,
         0,
         0},
    };
    for (const CommandLineCase& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result, COMMAND_LINE_RUN);
        EXPECT_EQ(p.options.test_mode, c.test_mode);
        EXPECT_EQ(p.options.fullscreen, c.fullscreen);
        EXPECT_EQ(p.options.zoom, c.zoom);
        EXPECT_EQ(p.options.audio_rate, c.audio_rate);
        EXPECT_EQ(p.options.video_bpp, c.video_bpp);
        EXPECT_EQ(p.antialias, c.antialias);
        EXPECT_EQ(p.scale2x, c.scale2x);
        EXPECT_EQ(p.mgfx, c.mgfx);
    }
}

TEST(CommandLine, HelpStopsTheReadWhereverItStands) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-h"}, {"-aa", "-h"}, {"-h", "-b24", "-fs"}, {"-x", "-h", "-h"}}) {
        const Parsed p = parse(args);
        EXPECT_EQ(p.result, COMMAND_LINE_HELP);
        EXPECT_EQ(p.options.video_bpp, 16);  // "-b24" after it is never read
        EXPECT_EQ(p.options.fullscreen, 0);
    }
}

TEST(StartRoute, TestModeThenFastStartThenTheStartUpScreens) {
    EXPECT_EQ(choose_start_route(0, 0), START_SCREENS);
    for (int fast = 1; fast <= 4; fast++) {
        EXPECT_EQ(choose_start_route(0, fast), START_FAST);
        // The test stage ignores the fast start (the language stays English).
        EXPECT_EQ(choose_start_route(1, fast), START_TEST_STAGE);
    }
    EXPECT_EQ(choose_start_route(1, 0), START_TEST_STAGE);
}

TEST(StartRoute, FastStartChoosesItsLanguage) {
    for (int fast = 1; fast <= 4; fast++) {
        language = 0;
        fast_start = fast;
        run_start_route(choose_start_route(0, fast_start));
        EXPECT_EQ(language, fast - 1) << "fast=" << fast;
    }
}

TEST(WheelAngles, RestAnglesOfTheSymbols) {
    fill_wheel_angles();
    EXPECT_EQ(wheel_angles[0], -128);
    EXPECT_EQ(wheel_angles[1], -142);
    EXPECT_EQ(wheel_angles[9], -256);
    EXPECT_EQ(wheel_angles[35], -625);
}

// ---- The real program ------------------------------------------------------------------

struct ProgramRun {
    int status;  // exit status, or -1 when it did not exit normally
    std::string output;
};

// How long a run of the program may take before the test gives up on it and kills it: a guard
// against a program that hangs, not a measure of its speed.
constexpr int PROGRAM_DEADLINE_S = 120;

// The words of a command line.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> split;
    for (std::string rest = line; !rest.empty();) {
        const size_t space = rest.find(' ');
        split.push_back(rest.substr(0, space));
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    return split;
}

// Whether process pid has a file open whose path ends with name.
bool has_open_file(pid_t pid, const std::string& name) {
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (target.size() >= name.size() &&
            target.compare(target.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    return false;
}

// The program started in a folder, its standard output on a pipe that does not block.
struct Program {
    pid_t pid = 0;  // 0 when it could not be started
    int out = -1;
    int status = 0;
    bool exited = false;
    ProgramRun run{-1, ""};

    Program(const std::string& folder, std::vector<std::string> args) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        const std::string previous = std::filesystem::current_path().string();
        std::filesystem::current_path(folder);
        std::vector<char*> argv{const_cast<char*>(KESTRUNE_GAME)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, KESTRUNE_GAME, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
        std::filesystem::current_path(previous);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        out = pipe_fds[0];
        fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
    }
    ~Program() {
        if (out >= 0) close(out);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Takes what the program has written so far.
    void read_output() {
        char buffer[256];
        ssize_t n;
        while ((n = read(out, buffer, sizeof buffer)) > 0) run.output.append(buffer, size_t(n));
    }
    // Waits, reading its output, until the program has exited or reached() holds; true when it
    // exited. A program that does neither by the deadline is killed, and the test fails saying
    // what it did not do.
    template <typename Reached>
    bool wait(const char* awaited, Reached reached) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(PROGRAM_DEADLINE_S);
        while (!exited) {
            read_output();
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (exited || reached()) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the program did not " << awaited << " within "
                              << PROGRAM_DEADLINE_S << " s; it was killed";
                kill(pid, SIGKILL);
                exited = waitpid(pid, &status, 0) == pid;
                break;
            }
            usleep(1000);
        }
        return exited;
    }
    // The run once the program has ended.
    ProgramRun finish() {
        read_output();
        if (exited && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        return run;
    }
};

// Runs the program until it ends by itself.
ProgramRun run_program(const std::string& folder, const std::string& args) {
    Program program(folder, words(args));
    if (program.pid == 0) return program.run;
    program.wait("end", [] { return false; });
    return program.finish();
}

// Runs the program until it reaches the title, then closes its window (SDL turns SIGTERM into
// the quit event once its video is up, and the archives are opened after that).
ProgramRun run_program_to_title(const std::string& folder, std::vector<std::string> args) {
    Program program(folder, std::move(args));
    if (program.pid == 0) return program.run;
    const pid_t pid = program.pid;
    if (!program.wait("reach the title", [&] { return has_open_file(pid, "/data/title.zda"); })) {
        kill(pid, SIGTERM);
        program.wait("end after its window was closed", [] { return false; });
    }
    return program.finish();
}

const char* const HELP_TEXT =
    "-w : window mode (not fullscreen)\n"
    "-fs : fullscreen (-x2 automatically added)\n"
    "-x2 : zoom with no antialiasing\n"
    "-aa : zoom with antialiasing\n"
    "-s2x: zoom with Scale2X algorithm (requires 16bpp)\n"
    "-b16 : 16 bits video mode\n"
    "-b24 : 24 bits video mode (maybe usefull if fade in/fade out looks crappy)\n"
    "-a11 : audio playback at 11Khz\n"
    "-a22 : audio playback at 22Khz\n"
    "-a44 : audio playback at 44Khz\n"
    "-h : help\n";

TEST(Program, HelpPrintsElevenLinesAndExitsZero) {
    // An empty folder: "-h" ends the program before any file is looked at. No display and no
    // video driver chosen, as in a terminal without one: the help comes before the video.
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    ScratchFolder folder;
    for (const char* args : {"-h", "-aa -b24 -h", "-h -t", "-nonsense -h"}) {
        SCOPED_TRACE(args);
        const ProgramRun run = run_program(folder.path.string(), args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, HELP_TEXT);
    }
}

// The archives that start-up reads today: the sprite sheet and the two fonts, the sound
// effects and the three jingles.
void write_start_up_archives() {
    const std::vector<uint8_t> picture =
        pictest::make_bmp24(16, 16, [](int x, int y) { return pictest::unique_colour(x + y); });
    std::vector<ZdaEntry> sounds;
    for (const char* name : sound_names)
        sounds.push_back({std::string(name) + ".wav", audio_fixture::make_wav(64)});
    std::vector<ZdaEntry> songs;
    for (int song : {MUS_GETREADY, MUS_LEVELDONE, MUS_DEATH})
        songs.push_back({std::string(song_names[song]) + ".xm", audio_fixture::make_xm(4, 6, 125)});
    std::string error;
    ASSERT_EQ(write_zda("data/sound.zda", sounds, &error), 0) << error;
    // The title's song and picture: the program waits on the title until its window closes.
    songs.push_back(
        {std::string(song_names[MUS_TITLE]) + ".xm", audio_fixture::make_xm(4, 6, 125)});
    ASSERT_EQ(write_zda("data/music0.zda", songs, &error), 0) << error;
    ASSERT_EQ(
        write_zda("data/sprites.zda", {{"sprites.bmp", picture}, {"font.bmp", picture}}, &error), 0)
        << error;
    ASSERT_EQ(
        write_zda("data/title.zda", {{"font243.bmp", picture}, {"title.bmp", picture}}, &error), 0)
        << error;
}

TEST(Program, StartsUpAndShutsDownInEveryVideoMode) {
    ScratchFolder folder;
    write_start_up_archives();
    for (const char* args : {"", "-b24", "-x2", "-aa", "-aa -b24", "-s2x", "-s2x -b24", "-fs",
                             "-a11 -mgfx", "-unknown -x2 -w"}) {
        SCOPED_TRACE(args);
        const ProgramRun run = run_program_to_title(folder.path.string(), words(args));
        EXPECT_EQ(run.status, 0);
        // A clean start and shutdown prints nothing.
        EXPECT_EQ(run.output, "");
    }
}

// ("-t" plays the test stage until the player ends it: the screen tests drive it.)
TEST(Program, StartsUpAndShutsDownOnTheGeneratedDataSet) {
    struct Case {
        const char* args;
        const char* settings;  // "" for no settings file
        bool settings_written;
    };
    // Without a "fast" value the window is closed in the first start-up screen: the program
    // ends before any title, and no game wrote its settings. With one, it is closed on the
    // title, which ends the pass with the settings written.
    const Case cases[] = {{"", "", false}, {"-b24", "", false}, {"-b24", "fast=2\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.settings);
        // The program writes its settings beside the data set: give it a folder of its own.
        ScratchFolder folder;
        std::filesystem::remove("data");
        std::filesystem::create_directory_symlink(KESTRUNE_RUN_DIR "/data", "data");
        if (c.settings[0]) {
            write_bytes("vessa.cfg",
                        std::vector<uint8_t>(c.settings, c.settings + std::strlen(c.settings)));
        }
        const ProgramRun run =
            run_program_to_title(folder.path.string(), c.args[0] ? std::vector<std::string>{c.args}
                                                                 : std::vector<std::string>{});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        if (c.settings_written) {
            const std::vector<uint8_t> written = read_bytes("vessa.cfg");
            EXPECT_NE(std::string(written.begin(), written.end()).find("\nfast=2\n"),
                      std::string::npos);
        } else {
            EXPECT_FALSE(std::filesystem::exists("vessa.cfg"));
        }
    }
}

// A save killed between its temporary file and the rename leaves the temporary file behind;
// the next start removes those of the three saved files and leaves every other file alone.
TEST(Program, StartUpRemovesWhatCutOffSavesLeftBehind) {
    ScratchFolder folder;
    write_start_up_archives();
    const char* const leftovers[] = {"vessa.cfg.a1B2c3", "hiscores.dat.ZZZZZZ", "passwd.dat.000000",
                                     "passwd.dat.Qx9kLm"};
    const char* const kept[] = {
        "vessa.cfg.bak",         // not six letters or digits
        "vessa.cfg.a1B2c",       // five
        "hiscores.dat.a1B2c3d",  // seven
        "passwd.dat.a-b_c1",     // not letters or digits
        "other.dat.a1B2c3",      // another file's
        "vessa.cfga1B2c3",       // no dot
        "data.zda.a1B2c3",      "hiscores.dat",
    };
    for (const char* name : leftovers) write_bytes(name, {'x'});
    for (const char* name : kept) write_bytes(name, {'y'});
    std::filesystem::create_directory("vessa.cfg.D1R2C3");  // a folder is not ours either
    // A fast start goes straight to the title, so the game ends by writing its settings.
    write_bytes("vessa.cfg", {'f', 'a', 's', 't', '=', '1', '\n'});
    const ProgramRun run = run_program_to_title(folder.path.string(), {});
    EXPECT_EQ(run.status, 0);
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory("vessa.cfg.D1R2C3"));
    // The settings written at the end leave nothing of their own behind.
    EXPECT_TRUE(std::filesystem::exists("vessa.cfg"));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.rfind("vessa.cfg.", 0) == 0 && name.size() == 16 &&
                     name != "vessa.cfg.D1R2C3")
            << name;
    }
}

TEST(Program, MissingSpriteSheetOrFontEndsStartUp) {
    struct Case {
        const char* archive;
        std::vector<ZdaEntry> entries;
        int status;
        const char* output;
    };
    const std::vector<uint8_t> picture =
        pictest::make_bmp24(16, 16, [](int, int) { return pictest::unique_colour(3); });
    const Case cases[] = {
        // Exit status -2.
        {"data/sprites.zda",
         {{"font.bmp", picture}},
         254,
         "Unable to load sprites from data/sprites.zda: its sprites picture is missing\n"},
        {"data/sprites.zda", {{"sprites.bmp", picture}}, 1, "Unable to load bitmap: font\n"},
        {"data/title.zda", {{"title.bmp", picture}}, 1, "Unable to load bitmap: font243\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ScratchFolder folder;
        write_start_up_archives();
        std::string error;
        ASSERT_EQ(write_zda(c.archive, c.entries, &error), 0) << error;
        const ProgramRun run = run_program(folder.path.string(), "");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.output);
    }
}

TEST(Program, StartedOutsideItsFolderItSaysWhereItRuns) {
    ScratchFolder folder;  // no data/ here
    const ProgramRun run = run_program(folder.path.string(), "");
    EXPECT_EQ(run.status, 254);
    EXPECT_EQ(run.output,
              "Unable to open data/sprites.zda: the game runs from the folder that holds data/\n");
}

TEST(Program, MissingJingleEndsStartUpWithItsMessage) {
    ScratchFolder folder;
    write_start_up_archives();
    std::filesystem::remove("data/music0.zda");
    const ProgramRun run = run_program(folder.path.string(), "-x2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Unable to load music3: MUS_GETREADY\n");
}

}  // namespace
