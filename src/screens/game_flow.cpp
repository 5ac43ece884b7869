#include "screens/game_flow.h"

#include <cstdio>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/blocks.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "gameplay/stage_states.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "screens/entry.h"
#include "screens/greetings.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/stage.h"
#include "screens/story.h"
#include "screens/trainer.h"
#include "screens/wheel.h"

static_assert(STAGE_POSITION_COUNT == ENDING_POSITION, "the ending follows the last stage");

int test_mode = 0;
int bonus_entries_before = 0;

StageRunner stage_runner = run_stage;

// One world's settings: its stages' background, the sky of stages 1-2 and 3-8, the songs of
// stages 1-4 and 5-8, then the boss stage's background and sky.
struct WorldSettings {
    uint8_t background, sky_first, sky_rest, song_first, song_rest, boss_background, boss_sky;
};

constexpr std::array<WorldSettings, WORLD_COUNT> world_settings = {{
    {1, 1, 2, 9, 10, 3, 0},
    {4, 3, 3, 11, 12, 11, 0},
    {9, 0, 0, 13, 14, 10, 0},
    {5, 4, 4, 15, 16, 12, 4},
    {7, 0, 0, 17, 7, 13, 0},
    {8, 5, 5, 18, 19, 14, 5},
    {6, 0, 0, 20, 8, 6, 0},
}};

static constexpr StageSettings make_stage_settings() {
    StageSettings table{};
    for (int w = 0; w < WORLD_COUNT; w++) {
        const WorldSettings& world = world_settings[w];
        for (int s = 0; s < STAGES_PER_WORLD; s++) {
            const int p = w * STAGES_PER_WORLD + s;
            const bool boss = s == STAGES_PER_WORLD - 1;
            table.background[p] = boss ? world.boss_background : world.background;
            table.sky[p] = boss ? world.boss_sky : s < 2 ? world.sky_first : world.sky_rest;
            table.song[p] = boss ? uint8_t(MUS_BOSS) : s < 4 ? world.song_first : world.song_rest;
            table.tileset[p] = uint8_t(w);
        }
    }
    return table;
}

const StageSettings stage_settings = make_stage_settings();

// The game was entered by a stage password or the ending code: its first stage opens with the
// world intro, and the ending marks a game that skipped straight to it.
static int entered_by_code = 0;

enum WorldEnd { WORLD_DONE, WORLD_UNLOCKED };

static void restore_health() {
    player.health = player.health + 1 > MAX_HEALTH ? MAX_HEALTH : player.health + 1;
    health_bar = player.health * 16;
}

static int play_stage(int world, int stage) {
    char stage_name[48];  // room for any two int values
    if (stage == STAGES_PER_WORLD - 1) {
        std::snprintf(stage_name, sizeof stage_name, "boss%d",
                      level_position / STAGES_PER_WORLD + 1);
    } else {
        std::snprintf(stage_name, sizeof stage_name, "world%d_level%d", world + 1, stage + 1);
    }
    build_liquid_frames(world);
    select_sky_backdrop(stage_settings.sky[level_position]);
    const int background = test_mode ? -1 : stage_settings.background[level_position];
    const int tileset = test_mode ? 7 : stage_settings.tileset[level_position];
    const int start_state = stage == 0 || entered_by_code ? STATE_WORLD_INTRO : STATE_GET_READY;
    return stage_runner(stage_name, background, stage_settings.song[level_position], tileset,
                        start_state, STAGE_TIME_LIMIT);
}

// A warp skips two stages; past a world's last stage it leaves the world (after the boss's
// taunt) and answers true.
static bool warp_ahead(int* stage) {
    const int next = level_position + 2;
    if (next / STAGES_PER_WORLD > level_position / STAGES_PER_WORLD) {
        // The boss of the world being left taunts the heroine.
        show_boss_taunt();
        level_position = next;
        if (next < LEVEL_PASSWORD_COUNT) {
            std::memcpy(password_entry, codes[next], CODE_LENGTH + 1);
            save_password();
        }
        entered_by_code = 0;
        return true;
    }
    level_position = next;
    *stage = next % STAGES_PER_WORLD;
    return false;
}

// The stages of one world from the current position, with its archive open in slot 13.
static WorldEnd play_world(int world) {
    char archive_name[16];
    std::snprintf(archive_name, sizeof archive_name, "w%d", world + 1);
    open_archive(archive_name, WORLD_ARCHIVE_SLOT);
    int stage = level_position % STAGES_PER_WORLD;
    extra_life_orbit = 0;
    WorldEnd end = WORLD_DONE;
    while (stage < STAGES_PER_WORLD && lives > 0 && !abort_screen) {
        if (stage == 0) play_story_chapter(world);
        if (stage == STAGES_PER_WORLD - 1 && world == WORLD_COUNT - 1) {
            play_story_chapter(STORY_PRE_LAST_BOSS_CHAPTER);
        }
        const int outcome = play_stage(world, stage);
        if (lives <= 0 || abort_screen) break;
        bonus_entries_before += bonus_entry_count;
        if (outcome == STAGE_TRAINER_UNLOCKED || outcome == STAGE_GREETINGS_UNLOCKED) {
            if (outcome == STAGE_TRAINER_UNLOCKED) {
                run_trainer_menu();
            } else {
                show_greetings();
            }
            lives = 0;
            entered_by_code = 0;
            end = WORLD_UNLOCKED;
            break;
        }
        restore_health();
        if (outcome == STAGE_CLEARED) {
            level_position++;
            stage++;
        } else if (outcome == STAGE_WARPED && warp_ahead(&stage)) {
            break;
        }
        if ((outcome == STAGE_CLEARED || outcome == STAGE_WARPED) &&
            level_position < LEVEL_PASSWORD_COUNT) {
            save_level_password();
        }
        entered_by_code = 0;
    }
    // The next world, or the next game, never looks for its levels in this one's archive.
    close_archive(WORLD_ARCHIVE_SLOT);
    return end;
}

// The worlds from the current position on; answers false when an unlock ended the game.
static bool play_worlds() {
    for (int world = level_position / STAGES_PER_WORLD;
         world < WORLD_COUNT && lives > 0 && !abort_screen; world++) {
        if (play_world(world) == WORLD_UNLOCKED) return false;
    }
    return true;
}

static void run_name_entry() {
    std::memcpy(hiscore_name, "--------", HISCORE_NAME_SIZE);
    entry_buffer = hiscore_name;
    wheel_angle = wheel_angles[0];
    wheel_symbol = 0;
    wheel_turn = 0;
    entry_cursor = 0;
    stage_runner(nullptr, 0, MUS_TITLE, 0, STATE_NAME_ENTRY, -1);
}

int run_flow_pass() {
    if (quit_requested) return 0;
    abort_screen = 0;
    if (secret_step < 7 &&
        stage_runner(nullptr, 0, MUS_TITLE, -1, STATE_TITLE, -1) == TITLE_CODE_GIVEN) {
        if (apply_code() == 0) {
            load_saved_password();
            return 1;
        }
        save_password();
        secret_step = -1;
        entered_by_code = 1;
    } else {
        const int new_lives =
            extra_lives_cheat + 3 <= MAX_LIVES ? extra_lives_cheat + 3 : MAX_LIVES;
        prepare_new_game(trainer_start_level >= 0 ? trainer_start_level : 0, new_lives);
        secret_step = 0;
        entered_by_code = 0;
    }
    player.health = MAX_HEALTH;
    health_bar = MAX_HEALTH * 16;
    score = 0;
    quit_requested = abort_screen;
    const bool finished = play_worlds();
    if (finished && level_position >= ENDING_POSITION && lives > 0 && !abort_screen) {
        // The ending code leads here straight from the title: its ending is marked.
        play_story_chapter(STORY_ENDING_CHAPTER);
        show_ending(entered_by_code);
    }
    if (score > hiscore_table[HISCORE_COUNT - 1].score && !abort_screen) run_name_entry();
    write_settings_file();
    return 1;
}

void run_game_flow() {
    while (run_flow_pass()) {
    }
}
