/*
 * Sets up, runs frame by frame and tears down one run of the state loop: a title or menu run, name
 * entry, or a stage loaded by name. set_up_stage loads the tiles, picture, song and level and
 * picks the opening state. run_stage_frame then either runs the play steps or reads input for the
 * current state, advances the background scene, world step and frame ticks, draws, paces, and lets
 * the state's timers change state or end the run. leave_stage frees what setup loaded and returns
 * the outcome, while much of the run lives in shared globals such as camera_x, boss_index and
 * stage_background.
 */
#include "screens/stage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/boss_dialogue.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/level.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tileset.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "screens/passwords.h"
#include "screens/play.h"
#include "screens/renderer.h"
#include "screens/scene_ticks.h"
#include "screens/tally.h"
#include "screens/title.h"

// set_up_stage clears pause_lock at the start of every run; paused_time_left is not set in this
// file.
int pause_lock = 0;
int paused_time_left = 0;

// Index 0 is the title picture, 2 the bonus rooms' picture; the rest are the worlds' stages
// and boss arenas.
const char* const background_names[BACKGROUND_COUNT] = {
    "title",       "background1", "bonusbck0",   "boss0bkg",    "background2",
    "background3", "background4", "background5", "background7", "background6",
    "boss2bkg",    "boss1bkg",    "boss3bkg",    "boss4bkg",    "boss5bkg",
};

// A null name counts as neither kind, and only the leading letters are compared, case-sensitively.
int is_bonus_stage_name(const char* name) {
    return name != nullptr && std::strncmp(name, "bonus", 5) == 0;
}

int is_boss_stage_name(const char* name) {
    return name != nullptr && std::strncmp(name, "boss", 4) == 0;
}

// Bonus and boss stages keep limit_s as given; ordinary ones add extra_time_cheat and clamp at
// 999, so 990 plus a cheat of 20 gives 999 rather than 1010.
int stage_time_limit(int limit_s, int ordinary_stage) {
    if (!ordinary_stage) return limit_s;
    int limit = limit_s + extra_time_cheat;
    return limit >= 999 ? 999 : limit;
}

// Does nothing for an out-of-range slot or one already built; otherwise frees the tiles and
// rotated sprites of every slot but the bonus one, then loads the sheet named from the slot plus
// one, so slot 0 reads world1_tiles.
static void prepare_tileset(int tileset) {
    if (tileset < 0 || tileset >= TILESET_SLOT_COUNT || tileset_built(tileset)) return;
    // Another world's tiles take the memory; the bonus rooms' tiles stay.
    for (int slot = 0; slot < TILESET_SLOT_COUNT; slot++) {
        if (slot == BONUS_TILESET_SLOT) continue;
        free_tileset(slot);
        free_rotated_sprites(slot);
    }
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "world%d_tiles", tileset + 1);
    load_tileset(tileset, SLOT_TILES, sheet);
}

// The picture slot follows the run's kind: bonus rooms use SLOT_BACK1, boss arenas SLOT_BACK2
// before LAST_BOSS_POSITION and SLOT_BACK0 from it on, nameless runs SLOT_TITLE, other stages
// SLOT_BACK0. The test picture falls back to index 1 when its file fails to load; an index out of
// range leaves stage_background as it was.
static void load_stage_background(const StageRun& run, int named, int background) {
    if (background == TEST_BACKGROUND) {
        stage_background = load_bitmap(-1, "testbck.bmp", 0);
        if (stage_background) return;
        background = 1;
    }
    if (background < 0 || background >= BACKGROUND_COUNT) return;
    int slot = SLOT_BACK0;
    if (run.bonus_stage) {
        slot = SLOT_BACK1;
    } else if (run.boss_stage) {
        slot = level_position < LAST_BOSS_POSITION ? SLOT_BACK2 : SLOT_BACK0;
    } else if (!named) {
        slot = SLOT_TITLE;
    }
    stage_background = load_bitmap(slot, background_names[background], 0);
}

// A negative song number means silence; a real song that fails to load ends the program.
static void load_stage_song(StageRun& run, int song) {
    run.stage_song = nullptr;
    if (song < 0) return;
    run.stage_song = load_song(song);
    if (!run.stage_song) exit_with_error("Unable to load music1", sdl_error_text());
}

void set_up_stage(StageRun& run, const char* name, int background, int song, int tileset,
                  int start_state, int limit_s) {
    // Wiping the run first means every field not set below starts at zero or null.
    run = StageRun{};
    run.state = start_state;
    run.bonus_stage = is_bonus_stage_name(name);
    run.boss_stage = is_boss_stage_name(name);
    int ordinary = name != nullptr && !run.bonus_stage && !run.boss_stage;
    // Fade 240 leaves an ordinary run nearly uncovered and 4 a bonus room nearly covered; the
    // banner states below set it to 0 instead.
    run.fade = run.bonus_stage ? 4 : 240;
    // Tiles come first because load_level below is given the same tileset; the background needs
    // bonus_stage and boss_stage already set.
    prepare_tileset(tileset);
    load_stage_background(run, name != nullptr, background);
    load_stage_song(run, song);
    // Nameless runs keep the raw limit; a named level replaces it with the cheat-adjusted one.
    run.stage_limit = limit_s;
    if (name != nullptr) {
        load_level(name, tileset, run.bonus_stage ? SLOT_BONUS : SLOT_WORLD);
        run.stage_limit = stage_time_limit(limit_s, ordinary);
    } else if (start_state == STATE_TITLE) {
        load_saved_password();
    }
    // A boss stage always opens on the dialogue, whatever start_state asked for; any other run
    // records that no boss is present.
    if (run.boss_stage) {
        setup_boss();
        boss_dialogue_line = find_boss_dialogue(boss_index);
        run.state = STATE_BOSS_DIALOGUE;
    } else {
        boss_index = NO_BOSS;
    }
    flash_timer = 0;
    if (name == nullptr) {
        ruby_anim_frame = 0;
    } else {
        start_level_attempt(ATTEMPT_NEW, run.stage_limit, run.bonus_stage, nullptr);
        if (ordinary) {
            perfect_run = 1;
            checkpoint_reached = 0;
            start_stage_weather();
        }
    }
    // The song starts here only outside play and the three opening scenes; in those states this
    // function leaves it unplayed.
    if (run.stage_song && run.state != STATE_PLAY && run.state != STATE_BOSS_DIALOGUE &&
        run.state != STATE_WORLD_INTRO && run.state != STATE_GET_READY) {
        Mix_HaltMusic();
        Mix_VolumeMusic(music_volume);
        Mix_PlayMusic(run.stage_song, -1);
    }
    reset_pacing();
    clear_input_latch();
    stage_start_ms = read_timer_ms();
    pause_lock = 0;
    // This range is taken to hold the dialogue, world intro and get-ready states: their banners
    // start off the right edge and the overlay starts fully covering.
    if (run.state >= STATE_BOSS_DIALOGUE && run.state <= STATE_GET_READY) {
        run.banner_x = BANNER_START_X;
        run.fade = 0;
    } else {
        run.banner_x.fill(BANNER_GONE);
    }
    // The clock uses the raw limit until step_get_ready swaps in stage_limit; a bonus room counts
    // its music as started, so it gets no get-ready jingle.
    run.clock_limit = limit_s;
    run.outcome = 0;
    run.music_started = run.bonus_stage;
    run.tally_timer = 0;
    run.view_x = camera_x;
}

// A bonus room leaves the jingle and song playing and only forgets its pointer; other runs stop
// the song. The return is the outcome the state timers set, or 0 when nothing set it.
int leave_stage(StageRun& run) {
    if (!run.bonus_stage) {
        release_jingle();
        stop_song(run.stage_song);
    }
    run.stage_song = nullptr;
    free_surface(stage_background);
    if (run.boss_stage) free_boss_graphics();
    run.finished = 1;
    return run.outcome;
}

// The boss and the heroine talk before the fight: start or jump shows the next line, fire
// skips the rest; after the last line the get-ready banners come.
static void step_boss_dialogue(StageRun& run) {
    // Both checks run on the same frame, so a release that passes the last line goes straight to
    // the get-ready banners.
    if (start_or_jump_released()) boss_dialogue_line++;
    if (input_event == INPUT_FIRE || boss_dialogue_text() == nullptr) run.state = STATE_GET_READY;
}

// Slides banner 0 in at 8 pixels a frame to 160, drifts it at 4 a frame to -240 (a button release
// jumps there), then slides it out at 8 a frame to BANNER_GONE. From 400 that is 30, up to 100 and
// 40 frames; then all banners restart for get ready.
static void step_world_intro(StageRun& run) {
    int& x = run.banner_x[0];
    if (x > 160) {
        x -= 8;
    } else if (x > -240) {
        x = start_or_jump_released() ? -240 : x - 4;
    } else if (x > BANNER_GONE) {
        x -= 8;
    } else {
        run.state = STATE_GET_READY;
        run.banner_x = BANNER_START_X;
    }
}

// Returns 1 when play starts: the frame goes on with the world step.
static int step_get_ready(StageRun& run) {
    // All four banners move together until the last reaches 0: from 640 that takes 80 frames, and
    // the jingle plays on frame 60 as it passes 160, unless music has already started.
    if (run.banner_x[3] > 0) {
        for (int& x : run.banner_x) x -= 8;
        if (!run.music_started && run.banner_x[3] == 160)
            play_jingle(jingle_getready, jingle_getready_size, music_volume);
        return 0;
    }
    // Play waits for a button release; the stage clock and its limit restart at that moment, so
    // the banners' time is not counted.
    if (!start_or_jump_released()) return 0;
    stage_start_ms = read_timer_ms();
    run.clock_limit = run.stage_limit;
    player.invulnerable = 64;
    run.state = STATE_PLAY;
    return 1;
}

// Runs the current state's input step; INPUT_TO_WORLD_STEP marks the frame on which play begins.
static InputResult step_state_input(StageRun& run) {
    switch (run.state) {
        case STATE_BOSS_DIALOGUE:
            step_boss_dialogue(run);
            return INPUT_GO_ON;
        case STATE_WORLD_INTRO:
            step_world_intro(run);
            return INPUT_GO_ON;
        case STATE_GET_READY:
            return step_get_ready(run) ? INPUT_TO_WORLD_STEP : INPUT_GO_ON;
        case STATE_PAUSE:
            return step_pause(run);
        case STATE_GAME_OVER:
        case STATE_WARP_ZONE:
        case STATE_UNLOCKED:
            return INPUT_GO_ON;
        case STATE_GAME_OVER_WAIT:
            return start_or_jump_released() ? INPUT_LEAVE : INPUT_GO_ON;
        case STATE_TITLE:
        case STATE_MENU_START:
        case STATE_MENU_CONTINUE:
        case STATE_MENU_PASSWORD:
        case STATE_MENU_HISCORES:
        case STATE_MENU_OPTIONS:
        case STATE_MENU_EXIT:
        case STATE_PASSWORD_ENTRY:
        case STATE_HISCORES:
        case STATE_OPTIONS:
        case STATE_NAME_ENTRY:
            return step_title_run(run) ? INPUT_LEAVE : INPUT_GO_ON;
        case STATE_LEVEL_DONE:
            return INPUT_GO_ON;
        case STATE_TALLY_RUBIES:
        case STATE_TALLY_POINTS:
        case STATE_PERFECT:
        case STATE_PERFECT_POINTS:
        case STATE_STAGE_SUMMARY:
            return step_tally_input(run) ? INPUT_LEAVE : INPUT_GO_ON;
        default:
            // A state the loop does not know ends the run with what it has so far.
            return INPUT_LEAVE;
    }
}

// The range part takes in every state numbered from STATE_GAME_OVER to STATE_LEVEL_DONE.
static int in_background_scene(int state) {
    return state == STATE_GET_READY || state == STATE_WORLD_INTRO || state == STATE_BOSS_DIALOGUE ||
           (state >= STATE_GAME_OVER && state <= STATE_LEVEL_DONE);
}

// The banners' overlay moves by 4 a frame toward its level and stays there.
static void settle_fade(int& fade, int level) {
    // It stops exactly on level only when the gap is a multiple of 4, as it is from the starting
    // values 0 and 240 or the dialogue's 160 to the levels 64 and 128.
    if (fade < level) {
        fade += 4;
    } else if (fade > level) {
        fade -= 4;
    }
}

// Per-state fades and timers after pacing; returns 1 when the run leaves.
static int step_state_timers(StageRun& run) {
    int& fade = run.fade;
    switch (run.state) {
        case STATE_PLAY:
            step_play_fade(run);
            break;
        case STATE_BOSS_DIALOGUE:
            // Rises from 0 in steps of 4 while at or below 159, ending at 160.
            if (fade <= 159) fade += 4;
            break;
        case STATE_WORLD_INTRO:
            settle_fade(fade, 64);
            break;
        case STATE_GET_READY:
            settle_fade(fade, 128);
            break;
        case STATE_PAUSE:
            if (fade > 128) fade -= 4;
            break;
        case STATE_GAME_OVER:
            // Counts down 4 a frame from wherever the scene left it; at 0 or below the run waits
            // for a button.
            fade -= 4;
            if (fade <= 0) run.state = STATE_GAME_OVER_WAIT;
            break;
        case STATE_WARP_ZONE:
        case STATE_UNLOCKED:
            // Warp and unlock fade a little slower, 3 a frame, and end the run with STAGE_WARPED
            // or the outcome for the rubies held.
            fade -= 3;
            if (fade <= 0) {
                run.outcome = run.state == STATE_WARP_ZONE ? STAGE_WARPED : unlock_outcome(rubies);
                return 1;
            }
            break;
        case STATE_LEVEL_DONE:
        case STATE_TALLY_RUBIES:
        case STATE_TALLY_POINTS:
        case STATE_PERFECT:
        case STATE_PERFECT_POINTS:
            return step_tally_timers(run);
        default:
            break;
    }
    return 0;
}

// Order matters: play steps or input first, then the scene and world step, frame ticks, drawing
// and pacing, and last the timers that may end the run; now is read after pacing so the stage
// clock sees the paced time.
int run_stage_frame(StageRun& run) {
    if (abort_screen) return 1;
    bool to_world_step = false;
    if (run.state == STATE_PLAY) {
        switch (run_play_steps(run)) {
            case PLAY_PAUSED:
                return 0;
            case PLAY_LEAVE:
                return 1;
            default:
                break;
        }
    } else {
        // Outside play one random number is drawn every frame, so the sequence keeps moving on
        // screens without play.
        game_rand();
        poll_input();
        switch (step_state_input(run)) {
            case INPUT_LEAVE:
                return 1;
            case INPUT_TO_WORLD_STEP:
                to_world_step = true;
                break;
            default:
                break;
        }
    }
    // On the frame play begins the background scene is not run.
    if (!to_world_step && in_background_scene(run.state)) run_background_scene(run);
    run_world_step(run);
    run_frame_ticks(run);
    if (!skip_draw) {
        // The scene is drawn in play and in every state numbered after STATE_NAME_ENTRY; title and
        // menu states up to it get no scene.
        int draw_scene = run.state == STATE_PLAY || run.state > STATE_NAME_ENTRY;
        render_screen_state(run.state, run.bonus_stage, run.boss_stage, draw_scene, run.fade,
                            run.banner_x.data(), run.view_x);
        present_frame();
    }
    pace_frame();
    uint32_t now = read_timer_ms();
    if (step_state_timers(run)) return 1;
    // Boss stages run no stage clock here.
    if (run.state == STATE_PLAY && !run.boss_stage) step_stage_clock(run, now);
    return 0;
}

// Each call keeps its own StageRun on the stack; the loop has no body because run_stage_frame does
// all the work and returns 1 once the run must leave.
int run_stage(const char* name, int background, int song, int tileset, int start_state,
              int limit_s) {
    StageRun run;
    set_up_stage(run, name, background, song, tileset, start_state, limit_s);
    while (!run_stage_frame(run)) {
    }
    return leave_stage(run);
}
