#include "screens/entry.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/settings.h"
#include "platform/shutdown.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "screens/game_flow.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/startup.h"
#include "screens/texts.h"
#include "screens/title.h"

int32_t wheel_angles[WHEEL_SYMBOL_COUNT];

static const char* const HELP_LINES[] = {
    "-w : window mode (not fullscreen)",
    "-fs : fullscreen (-x2 automatically added)",
    "-x2 : zoom with no antialiasing",
    "-aa : zoom with antialiasing",
    "-s2x: zoom with Scale2X algorithm (requires 16bpp)",
    "-b16 : 16 bits video mode",
    "-b24 : 24 bits video mode (maybe usefull if fade in/fade out looks crappy)",
    "-a11 : audio playback at 11Khz",
    "-a22 : audio playback at 22Khz",
    "-a44 : audio playback at 44Khz",
    "-h : help",
};

void print_help(FILE* out) {
    for (const char* line : HELP_LINES) std::fprintf(out, "%s\n", line);
}

int parse_command_line(int argc, char** argv, CommandLine* options) {
    *options = CommandLine{};
    zoom_antialias = 0;
    zoom_scale2x = 0;
    alt_graphics = 0;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-t") == 0) {
            options->test_mode = 1;
        } else if (std::strcmp(arg, "-fs") == 0) {
            options->fullscreen = 1;
            options->zoom = 1;
        } else if (std::strcmp(arg, "-w") == 0) {
            options->fullscreen = 0;
            options->zoom = 0;
            zoom_antialias = 0;
            zoom_scale2x = 0;
        } else if (std::strcmp(arg, "-a11") == 0) {
            options->audio_rate = 11025;
        } else if (std::strcmp(arg, "-a22") == 0) {
            options->audio_rate = 22050;
        } else if (std::strcmp(arg, "-a44") == 0) {
            options->audio_rate = 44100;
        } else if (std::strcmp(arg, "-aa") == 0) {
            options->zoom = 1;
            zoom_antialias = 1;
            zoom_scale2x = 0;
        } else if (std::strcmp(arg, "-s2x") == 0) {
            // Scale2X compares 16-bit pixels; a later "-b24" still wins and doubles plainly.
            options->zoom = 1;
            zoom_scale2x = 1;
            zoom_antialias = 0;
            options->video_bpp = 16;
        } else if (std::strcmp(arg, "-x2") == 0) {
            options->zoom = 1;
            zoom_antialias = 0;
            zoom_scale2x = 0;
        } else if (std::strcmp(arg, "-b16") == 0) {
            options->video_bpp = 16;
        } else if (std::strcmp(arg, "-b24") == 0) {
            options->video_bpp = 24;
        } else if (std::strcmp(arg, "-mgfx") == 0) {
            alt_graphics = 1;
        } else if (std::strcmp(arg, "-h") == 0) {
            return COMMAND_LINE_HELP;
        }
    }
    return COMMAND_LINE_RUN;
}

StartRoute choose_start_route(int test_mode, int fast_start) {
    if (test_mode) return START_TEST_STAGE;
    if (fast_start != 0) return START_FAST;
    return START_SCREENS;
}

void fill_wheel_angles() {
    for (int i = 0; i < WHEEL_SYMBOL_COUNT; i++) wheel_angles[i] = -128 - i * 512 / 36;
}

static void start_sdl_video() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) exit_with_error("Unable to init SDL", sdl_error_text());
    // Every later exit, the fatal ones included, shuts SDL down.
    std::atexit(SDL_Quit);
}

// Without the sprite sheet nothing can be drawn: the run ends at once with status -2 and one line
// that says why, most often a game started outside its folder.
[[noreturn]] static void exit_without_sprites() {
    const std::string archive = std::string("data/") + archive_names[SLOT_SPRITES] + ".zda";
    if (archive_files[SLOT_SPRITES] == nullptr)
        std::printf("Unable to open %s: the game runs from the folder that holds data/\n",
                    archive.c_str());
    else
        std::printf("Unable to load sprites from %s: its sprites picture is missing\n",
                    archive.c_str());
    std::fflush(stdout);
    std::exit(-2);
}

// Everything that lives for the whole run, loaded while the "Loading" line grows.
static void load_fixed_resources(int test_mode) {
    // (Tileset slots 0 to 6 start empty.)
    SDL_Surface* sprite_sheet = load_sprite_sheet();
    if (!sprite_sheet) exit_without_sprites();
    colour_key = SDL_MapRGB(sprite_sheet->format, 255, 0, 255);
    load_small_font();
    show_loading_progress();
    open_all_archives();
    load_big_font();
    show_loading_progress();
    slice_sprite_sheet(sprite_sheet);  // four dots of its own
    show_loading_progress();
    load_hiscores();
    show_loading_progress();
    sky_backdrop = nullptr;
    show_loading_progress();
    load_result_images();
    show_loading_progress();
    load_scene_pictures();
    show_loading_progress();
    // (Liquid frames start empty.)
    fill_wheel_angles();
    if (test_mode) load_tileset(TEST_TILESET_SLOT, -1, "test.bmp");
    load_tileset(BONUS_TILESET_SLOT, SLOT_TILES, "world3_tiles");
    load_sounds();
    load_jingles();
}

void prepare_test_stage() {
    lives = 3;
    player.health = MAX_HEALTH;
    health_bar = 16 * MAX_HEALTH;
    password_entry[0] = '\0';
    extra_life_orbit = 0;
    level_position = 0;
    player_shield = rubies = powerup_flash = player_powered = player_weapon = 0;
    next_powerup_kind = power_level = 0;
    build_liquid_frames(0);
}

static void run_test_stage() {
    prepare_test_stage();
    run_stage("test", TEST_BACKGROUND, MUS_TITLE, TEST_TILESET_SLOT, STATE_GET_READY, 140);
}

void run_start_route(StartRoute route) {
    switch (route) {
        case START_TEST_STAGE:
            // The test stage runs before the title; the language stays English.
            run_test_stage();
            break;
        case START_FAST:
            // The title follows at once in the language the settings name.
            language = fast_start - 1;
            break;
        case START_SCREENS:
            // The language choice comes last; it stays for this run only.
            run_startup_screens();
            break;
    }
}

void start_game(int argc, char** argv, CommandLine* options_out) {
    // The help comes before the video starts: without a display, SDL would take the terminal.
    CommandLine options;
    if (parse_command_line(argc, argv, &options) == COMMAND_LINE_HELP) {
        print_help(stdout);
        std::exit(0);
    }
    open_timer();
    start_sdl_video();
    vscroll = 1;
    // A save cut off before its rename leaves its temporary file; nothing else reads them.
    remove_interrupted_writes(build_data_path("vessa", "cfg"));
    remove_interrupted_writes(build_data_path("hiscores", "dat"));
    remove_interrupted_writes(build_data_path("passwd", "dat"));
    read_settings_file();
    set_video_mode(options.zoom, options.fullscreen, options.video_bpp);
    open_pad();
    open_game_pad();
    open_audio(options.audio_rate);
    make_overlay_surfaces();
    SDL_WM_SetCaption((std::string(GAME_NAME) + " " + GAME_VERSION).c_str(), nullptr);
    SDL_ShowCursor(SDL_DISABLE);
    test_mode = options.test_mode;
    load_fixed_resources(options.test_mode);
    *options_out = options;
}

int run_game(int argc, char** argv) {
    CommandLine options;
    start_game(argc, argv, &options);
    run_start_route(choose_start_route(options.test_mode, fast_start));
    restart_scroll_text();
    run_game_flow();
    return shutdown_game();
}
