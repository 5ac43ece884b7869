// The game's texts in its four languages. Every table is language-major: entry n of
// language l sits at l * entries + n.
#pragma once
#include "platform/settings.h"  // language, LANGUAGE_COUNT

// The window caption is the name and the version; the ending shows them as its title.
// The footer line spells the version again in capitals, from the same number.
#define GAME_VERSION_NUMBER "1.1"
constexpr char GAME_NAME[] = "Kestrune";
constexpr char GAME_VERSION[] = "v" GAME_VERSION_NUMBER;
constexpr int GAME_TEXT_COUNT = 56;
constexpr int WORLD_NAME_COUNT = 7;

// Numbers of the entries of `game_texts` that the screens draw by name.
enum GameText {
    TEXT_PRESS_START_TO_PLAY = 0,
    TEXT_START_GAME = 1,  // the menu items follow in their order, to TEXT_EXIT
    TEXT_CONTINUE_GAME = 2,
    TEXT_ENTER_PASSWORD = 3,
    TEXT_SHOW_HISCORES = 4,
    TEXT_OPTIONS = 5,
    TEXT_EXIT = 6,
    TEXT_CONGRATULATIONS = 7,
    TEXT_ENTER_NAME = 8,
    TEXT_HISCORES_TITLE = 9,
    TEXT_OPTION_PRESS_START = 10,
    TEXT_NOT_AVAILABLE = 11,
    TEXT_CONFIGURE_KEYS = 12,
    TEXT_CONFIGURE_PAD = 18,
    TEXT_PRESS_BUTTON = 19,  // start, jump, fire by binding step
    TEXT_MUSIC_VOLUME = 22,
    TEXT_SFX_VOLUME = 23,
    TEXT_BACK_TO_MENU = 24,
    TEXT_GAME_OVER_COMFORT = 25,
    TEXT_PAUSE = 26,
    TEXT_PAUSE_CONTINUE = 27,
    TEXT_PAUSE_EXIT = 28,
    TEXT_GET_READY = 29,
    TEXT_STAGE = 30,
    TEXT_PASSWORD = 31,
    TEXT_TIME = 32,
    TEXT_RUBY = 33,
    TEXT_RUBIES = 34,
    TEXT_TOTAL = 35,
    TEXT_SCORE = 36,
    TEXT_HURRY_UP = 37,
    TEXT_WELL_DONE = 38,
    TEXT_PERFECT_BONUS = 39,
    TEXT_YOU_DID_IT = 40,
    TEXT_WARP_ZONE = 41,
    TEXT_TRAINER_UNLOCKED = 42,
    TEXT_GREETINGS_UNLOCKED = 43,
    TEXT_BAD_LUCK = 44,
    TEXT_CHEATER = 45,
    TEXT_TAUNT_FIRST = 46,  // the four lines of a boss that a warp left behind
    TEXT_TRANSLATION = 50,  // the translators' heading, then their two names
    TEXT_FOOTER = 53,
    TEXT_CREDIT_LINE = 54,
    TEXT_SCROLL = 55,
};

extern const char* const game_texts[LANGUAGE_COUNT * GAME_TEXT_COUNT];
extern const char* const world_names[LANGUAGE_COUNT * WORLD_NAME_COUNT];
extern const char* const boss_names[LANGUAGE_COUNT * WORLD_NAME_COUNT];
extern const char* const flag_image_names[LANGUAGE_COUNT];

// Text n of the current language.
const char* game_text(int n);
const char* world_name(int world);
const char* boss_name(int boss);
