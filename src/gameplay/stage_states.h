// The states of the one state loop that runs the title, the name entry and every stage (the
// heroine's update and the drawing look at some of them), and
// the outcomes its runs return.
#pragma once

enum StageState {
    STATE_PLAY = 0,
    STATE_TITLE = 1,
    STATE_MENU_START = 2,
    STATE_MENU_CONTINUE = 3,
    STATE_MENU_PASSWORD = 4,
    STATE_MENU_HISCORES = 5,
    STATE_MENU_OPTIONS = 6,
    STATE_MENU_EXIT = 7,
    STATE_PASSWORD_ENTRY = 8,
    STATE_HISCORES = 9,
    STATE_OPTIONS = 10,
    STATE_NAME_ENTRY = 11,
    STATE_BOSS_DIALOGUE = 12,
    STATE_WORLD_INTRO = 13,
    STATE_GET_READY = 14,
    STATE_PAUSE = 15,
    STATE_GAME_OVER = 16,
    STATE_GAME_OVER_WAIT = 17,
    STATE_WARP_ZONE = 18,
    STATE_UNLOCKED = 19,
    STATE_LEVEL_DONE = 20,
    STATE_TALLY_RUBIES = 21,
    STATE_TALLY_POINTS = 22,
    STATE_PERFECT = 23,
    STATE_PERFECT_POINTS = 24,
    STATE_STAGE_SUMMARY = 25,
};

// Outcomes of a title run.
enum TitleOutcome { TITLE_NEW_GAME = 0, TITLE_CODE_GIVEN = 1 };

// Outcomes of a stage run.
enum StageOutcome {
    STAGE_GREETINGS_UNLOCKED = -2,
    STAGE_TRAINER_UNLOCKED = -1,
    STAGE_OVER = 0,
    STAGE_CLEARED = 1,
    STAGE_WARPED = 2,
};
