// The title run's states frame by frame: menu moves, the password and name wheels, the
// options with their volume steps and the pad binding, the blink and the scroll line.
#include "screens/title.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gameplay/attempt.h"
#include "gameplay/contacts.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "scratch_folder.h"
#include "screens/entry.h"
#include "screens/hiscores.h"
#include "screens/passwords.h"
#include "screens/wheel.h"
#include "support/wait_until.h"

namespace {

// One frame of a title state with this event and these held buttons.
TitleAction frame(int& state, int event = 0, int held = 0) {
    // step_title_input reads the event and the held buttons from these globals, so each frame sets
    // both afresh. A call with neither lets the counters and turns run on with no input.
    input_event = event;
    input_held = held;
    return step_title_input(state);
}

// The whole buffer is zeroed before the copy, so no bytes of a longer earlier entry survive past
// the new terminator. Passing "" leaves it all zero, which is how the cases below have no saved
// code.
void set_saved_code(const char* code) {
    std::memset(password_entry, 0, sizeof password_entry);
    std::strcpy(password_entry, code);
}

// Without a saved code, CONTINUE is skipped both ways: START down lands on PASSWORD, and PASSWORD
// up lands on START. The list wraps at both ends, so START up is EXIT and EXIT down is START.
TEST(TitleMenu, UpAndDownWrapAndSkipContinueWithoutASavedCode) {
    struct Case {
        bool saved;
        int from, event, want;
    };
    const Case cases[] = {
        {false, STATE_MENU_START, INPUT_DOWN, STATE_MENU_PASSWORD},
        {false, STATE_MENU_PASSWORD, INPUT_UP, STATE_MENU_START},
        {false, STATE_MENU_START, INPUT_UP, STATE_MENU_EXIT},
        {false, STATE_MENU_EXIT, INPUT_DOWN, STATE_MENU_START},
        {false, STATE_MENU_OPTIONS, INPUT_DOWN, STATE_MENU_EXIT},
        {true, STATE_MENU_START, INPUT_DOWN, STATE_MENU_CONTINUE},
        {true, STATE_MENU_PASSWORD, INPUT_UP, STATE_MENU_CONTINUE},
        {true, STATE_MENU_CONTINUE, INPUT_UP, STATE_MENU_START},
        {true, STATE_MENU_EXIT, INPUT_DOWN, STATE_MENU_START},
        // Held buttons do not move the menu; only their release does.
        {true, STATE_MENU_START, 0, STATE_MENU_START},
    };
    for (const Case& c : cases) {
        // codes[4] serves as any valid saved code; the menu only looks at whether the entry is
        // empty.
        set_saved_code(c.saved ? codes[4] : "");
        int state = c.from;
        // The last case has no event, so DOWN is passed as held instead. Every case expects
        // TITLE_GO_ON, because moving the cursor never leaves the title run.
        EXPECT_EQ(frame(state, c.event, c.event == 0 ? INPUT_DOWN : 0), TITLE_GO_ON);
        EXPECT_EQ(state, c.want) << c.saved << " " << c.from << " " << c.event;
    }
}

// FIRE is not enough to leave the title or the hiscores. JUMP returns to the menu's first item,
// which is CONTINUE when a code is saved and START otherwise.
TEST(TitleMenu, TheTitleAndTheHiscoresGoBackToTheMenuHome) {
    for (const int from : {int(STATE_TITLE), int(STATE_HISCORES)}) {
        for (const bool saved : {false, true}) {
            set_saved_code(saved ? codes[0] : "");
            int state = from;
            frame(state, INPUT_FIRE);
            EXPECT_EQ(state, from);
            frame(state, INPUT_JUMP);
            EXPECT_EQ(state, saved ? STATE_MENU_CONTINUE : STATE_MENU_START);
        }
    }
}

// The CONTINUE step shows that JUMP confirms just as START does. Each of the remaining items is
// entered from stale values, to show what it resets.
TEST(TitleMenu, ConfirmingEachItem) {
    int state = STATE_MENU_START;
    EXPECT_EQ(frame(state, INPUT_START), TITLE_START_GAME);
    state = STATE_MENU_CONTINUE;
    EXPECT_EQ(frame(state, INPUT_JUMP), TITLE_GIVE_CODE);

    state = STATE_MENU_PASSWORD;
    // These stale wheel and cursor values let the expectations below show that entering the
    // password screen resets them.
    wheel_symbol = 9;
    entry_cursor = 4;
    EXPECT_EQ(frame(state, INPUT_START), TITLE_GO_ON);
    EXPECT_EQ(state, STATE_PASSWORD_ENTRY);
    // Entering fills the code with six dashes and points the shared entry buffer at it. It also
    // puts the wheel at symbol 0 with that symbol's exact angle.
    EXPECT_STREQ(password_entry, "------");
    EXPECT_EQ(entry_buffer, password_entry);
    EXPECT_EQ(entry_cursor, 0);
    EXPECT_EQ(wheel_symbol, 0);
    EXPECT_EQ(wheel_angle, wheel_angles[0]);

    state = STATE_MENU_HISCORES;
    frame(state, INPUT_START);
    EXPECT_EQ(state, STATE_HISCORES);

    state = STATE_MENU_OPTIONS;
    // Entering the options zeroes three things: the cursor, ruby_anim_frame (which the options use
    // as their repeat delay) and any pad binding left active.
    options_cursor = 3;
    ruby_anim_frame = 55;
    binding_active = 1;
    frame(state, INPUT_START);
    EXPECT_EQ(state, STATE_OPTIONS);
    EXPECT_EQ(options_cursor, 0);
    EXPECT_EQ(ruby_anim_frame, 0);
    EXPECT_EQ(binding_active, 0);

    state = STATE_MENU_EXIT;
    // EXIT only raises abort_screen; the state stays on EXIT and the result is still TITLE_GO_ON.
    EXPECT_EQ(frame(state, INPUT_START), TITLE_GO_ON);
    EXPECT_EQ(abort_screen, 1);
    EXPECT_EQ(state, STATE_MENU_EXIT);
}

// Each test starts on the password screen at symbol 0, with a six-dash code. The scratch folder
// lives as long as the test.
class Wheel : public ::testing::Test {
   protected:
    ScratchFolder folder;
    int state = STATE_PASSWORD_ENTRY;

    void SetUp() override {
        // The angle table is filled before entering, because entering copies wheel_angles[0] into
        // the wheel angle.
        fill_wheel_angles();
        // Clearing the first byte leaves no saved code before the menu step enters the wheel.
        password_entry[0] = 0;
        int menu = STATE_MENU_PASSWORD;
        frame(menu, INPUT_START);
    }
    // Turns the wheel to symbol target, one release of right per symbol, and types it.
    void type_symbol(int target) {
        // Each outer step taps RIGHT, then idles until wheel_turn is back to 0. A negative result
        // from steps_until means its limit of 100 ran out. stuck marks a turn still running after
        // 100 idle frames; it also ends the outer loop, so the assertions below report which
        // failure happened.
        bool stuck = false;
        const int turns = steps_until([&] { return wheel_symbol == target || stuck; },
                                      [&] {
                                          frame(state, INPUT_RIGHT);
                                          stuck = steps_until([] { return wheel_turn == 0; },
                                                              [&] { frame(state); }, 100) < 0;
                                      },
                                      100);
        ASSERT_FALSE(stuck) << "the wheel never came to rest";
        ASSERT_GE(turns, 0) << "the wheel never reached symbol " << target;
        // JUMP types the symbol now under the wheel into the entry at the cursor.
        frame(state, INPUT_JUMP);
    }
};

TEST_F(Wheel, ATurnTakesSevenFramesAndSnapsToTheSymbol) {
    // The tap sets a turn of seven frames. Each of the next six frames lowers the angle by 2, so
    // after the third it is wheel_angles[0] - 6. The seventh frame snaps to symbol 1 and its exact
    // angle.
    frame(state, INPUT_RIGHT);
    EXPECT_EQ(wheel_turn, -7);
    for (int f = 1; f <= 6; f++) {
        frame(state);
        EXPECT_EQ(wheel_angle, wheel_angles[0] - 2 * f);
        EXPECT_EQ(wheel_symbol, 0);
    }
    frame(state);
    EXPECT_EQ(wheel_symbol, 1);
    EXPECT_EQ(wheel_angle, wheel_angles[1]);
    // Left from symbol 0 turns to the last symbol.
    frame(state, INPUT_LEFT);
    for (int f = 0; f < 7; f++) frame(state);
    // Two turns left from symbol 1 pass 0 and wrap to 35, so the wheel has 36 symbols.
    frame(state, INPUT_LEFT);
    for (int f = 0; f < 7; f++) frame(state);
    EXPECT_EQ(wheel_symbol, 35);
    EXPECT_EQ(wheel_angle, wheel_angles[35]);
}

TEST_F(Wheel, HoldingADirectionTurnsOneSymbolEverySevenFrames) {
    std::vector<int> changes;
    int last = wheel_symbol;
    // Frame 1 starts a turn, which lands seven frames later, at frame 8. The still-held button
    // starts the next turn at once, so the symbol changes again at 15 and 22.
    for (int f = 1; f <= 22; f++) {
        frame(state, 0, INPUT_RIGHT);
        if (wheel_symbol != last) changes.push_back(f);
        last = wheel_symbol;
    }
    EXPECT_EQ(changes, (std::vector<int>{8, 15, 22}));
}

TEST_F(Wheel, SixSymbolsAreTypedAndTheSeventhJumpConfirms) {
    const char* code = codes[21];
    for (int i = 0; i < 6; i++) {
        const char c = code[i];
        // Letters map to symbols 0 to 25 and digits to 26 to 35, so 'C' is symbol 2 and '3' is
        // symbol 29.
        type_symbol(c >= 'A' ? c - 'A' : 26 + c - '0');
    }
    EXPECT_STREQ(password_entry, code);
    EXPECT_EQ(state, STATE_PASSWORD_ENTRY);
    // With all six places typed, the cursor is past the end, so the next JUMP confirms instead of
    // typing.
    EXPECT_EQ(frame(state, INPUT_JUMP), TITLE_GIVE_CODE);
    EXPECT_STREQ(password_entry, code);
}

TEST_F(Wheel, StartConfirmsOnlyAFullCodeAndOtherwiseRestoresTheSavedOne) {
    // This is the saved code that an unfinished entry falls back to.
    write_bytes("passwd.dat", std::vector<uint8_t>(codes[9], codes[9] + 6));
    // Five JUMPs at symbol 0 type five A's and leave the last place a dash.
    for (int i = 0; i < 5; i++) frame(state, INPUT_JUMP);
    EXPECT_STREQ(password_entry, "AAAAA-");
    // START on an unfinished code returns to CONTINUE and reloads the saved code from the file
    // over what was typed.
    EXPECT_EQ(frame(state, INPUT_START), TITLE_GO_ON);
    EXPECT_EQ(state, STATE_MENU_CONTINUE);
    EXPECT_STREQ(password_entry, codes[9]);

    // Without a saved code the entry is left empty and CONTINUE is not offered.
    std::remove("passwd.dat");
    // With the file gone, entering and leaving again at once empties the entry, so the menu falls
    // back to START.
    state = STATE_MENU_PASSWORD;
    frame(state, INPUT_START);
    frame(state, INPUT_START);
    EXPECT_EQ(state, STATE_MENU_START);
    EXPECT_STREQ(password_entry, "");

    state = STATE_MENU_PASSWORD;
    frame(state, INPUT_START);
    // Six A's make a full code, which START confirms just as a seventh JUMP does.
    for (int i = 0; i < 6; i++) frame(state, INPUT_JUMP);
    EXPECT_EQ(frame(state, INPUT_START), TITLE_GIVE_CODE);
}

TEST_F(Wheel, JumpWhileTurningAndFireOnAnEmptyEntryDoNothing) {
    // FIRE deletes the last typed symbol. With nothing typed, it leaves the cursor at 0 and the
    // dashes in place.
    frame(state, INPUT_FIRE);
    EXPECT_EQ(entry_cursor, 0);
    EXPECT_STREQ(password_entry, "------");
    frame(state, INPUT_RIGHT);
    // JUMP is refused while a turn is under way. The three JUMPs below fall in the same turn, and
    // the seven idle frames finish it at symbol 1, which is B.
    frame(state, INPUT_JUMP);
    EXPECT_EQ(entry_cursor, 0);
    for (int f = 0; f < 3; f++) frame(state, INPUT_JUMP);
    for (int f = 0; f < 7; f++) frame(state);
    frame(state, INPUT_JUMP);
    frame(state, INPUT_JUMP);
    frame(state, INPUT_JUMP);
    EXPECT_STREQ(password_entry, "BBB---");
    // FIRE takes back the last B: the cursor goes from 3 to 2 and that place shows a dash again.
    frame(state, INPUT_FIRE);
    EXPECT_EQ(entry_cursor, 2);
    EXPECT_STREQ(password_entry, "BB----");
}

// The name buffer starts as eight dashes, and score 200000 goes to the top of a reset table. The
// name is stored without the dashes, so typing nothing stores an empty name. With all eight places
// filled, the ninth JUMP confirms.
TEST_F(Wheel, TheNameEntryStoresWhatWasTypedOnStartOrTheNinthJump) {
    struct Case {
        int typed;
        int confirm;
        const char* want;
    };
    const Case cases[] = {
        {0, INPUT_START, ""}, {3, INPUT_START, "AAA"}, {8, INPUT_JUMP, "AAAAAAAA"}};
    for (const Case& c : cases) {
        reset_hiscore_table();
        score = 200000;
        std::memcpy(hiscore_name, "--------", HISCORE_NAME_SIZE);
        entry_buffer = hiscore_name;
        entry_cursor = 0;
        state = STATE_NAME_ENTRY;
        // Each JUMP types an A at symbol 0 and stays on the name entry.
        for (int i = 0; i < c.typed; i++) EXPECT_EQ(frame(state, INPUT_JUMP), TITLE_GO_ON);
        EXPECT_EQ(frame(state, c.confirm), TITLE_NAME_STORED);
        EXPECT_STREQ(hiscore_table[0].name, c.want);
        EXPECT_EQ(hiscore_table[0].score, 200000);
        // Storing the name also writes the whole table to hiscores.dat at its full size.
        EXPECT_EQ(read_bytes("hiscores.dat").size(), size_t(HISCORE_FILE_SIZE));
    }
}

class Options : public ::testing::Test {
   protected:
    int state = STATE_OPTIONS;
    void SetUp() override {
        // Entering the options from the menu zeroes the cursor, ruby_anim_frame and binding_active
        // before each test.
        int menu = STATE_MENU_OPTIONS;
        frame(menu, INPUT_START);
    }
    // In the options, ruby_anim_frame holds the repeat delay, and held buttons are refused until
    // it is back to 0. Waiting it out keeps one case's delay from swallowing the next case's
    // input.
    void wait_out_delay() {
        ASSERT_GE(steps_until([] { return ruby_anim_frame == 0; }, [&] { frame(state); }, 1000), 0)
            << "the repeat delay never ran out";
    }
};

// Percentages move by 5 and clamp to 0..100. The mixer volume is pct * 128 / 100, truncated, so 55
// gives 70, 45 gives 57 and 10 gives 12.
TEST_F(Options, VolumesStepByFiveAndStopAtTheEnds) {
    struct Case {
        int cursor, pct, held;
        int want_pct, want_volume;
    };
    const Case cases[] = {
        {OPTION_MUSIC, 97, INPUT_RIGHT, 100, 128}, {OPTION_MUSIC, 50, INPUT_RIGHT, 55, 70},
        {OPTION_MUSIC, 50, INPUT_LEFT, 45, 57},    {OPTION_SFX, 3, INPUT_LEFT, 0, 0},
        {OPTION_SFX, 100, INPUT_RIGHT, 100, 128},  {OPTION_SFX, 15, INPUT_LEFT, 10, 12},
    };
    for (const Case& c : cases) {
        options_cursor = c.cursor;
        // These references pick the music or the sound globals, according to the cursor's row.
        int& pct = c.cursor == OPTION_MUSIC ? music_volume_pct : sound_volume_pct;
        int& volume = c.cursor == OPTION_MUSIC ? music_volume : sound_volume;
        pct = c.pct;
        frame(state, 0, c.held);
        EXPECT_EQ(pct, c.want_pct) << c.cursor << " " << c.pct;
        EXPECT_EQ(volume, c.want_volume) << c.cursor << " " << c.pct;
        // Every change restarts the repeat delay, even a step that is clamped at an end and
        // changes nothing.
        EXPECT_EQ(ruby_anim_frame, OPTION_REPEAT_DELAY);
        wait_out_delay();
    }
}

TEST_F(Options, AHeldDirectionRepeatsEveryElevenFrames) {
    options_cursor = OPTION_MUSIC;
    music_volume_pct = 20;
    // The steps land on frames 1, 12 and 23, eleven frames apart, so 20 becomes 25, then 30, then
    // 35.
    for (int f = 0; f < 23; f++) frame(state, 0, INPUT_RIGHT);
    EXPECT_EQ(music_volume_pct, 35);
    // The cursor wraps and rests as well.
    wait_out_delay();
    options_cursor = 0;
    // UP from the first row wraps to BACK. The next held UP is refused while the delay runs. A
    // released DOWN after the delay wraps back to row 0.
    frame(state, 0, INPUT_UP);
    EXPECT_EQ(options_cursor, OPTION_BACK);
    frame(state, 0, INPUT_UP);
    EXPECT_EQ(options_cursor, OPTION_BACK);
    wait_out_delay();
    frame(state, INPUT_DOWN);
    EXPECT_EQ(options_cursor, 0);
}

TEST_F(Options, ConfigureKeysChangesNothingButRestsTheCursor) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    const int start = joy_start, jump = joy_jump, fire = joy_fire;
    // START on CONFIGURE KEYS, where SetUp leaves the cursor, changes no pad button and starts no
    // binding. It does restart the delay: ten held DOWN frames are refused, and the eleventh moves
    // to the pad row.
    frame(state, INPUT_START);
    EXPECT_EQ(binding_active, 0);
    EXPECT_EQ(std::vector<int>({joy_start, joy_jump, joy_fire}),
              std::vector<int>({start, jump, fire}));
    for (int f = 0; f < 10; f++) {
        frame(state, 0, INPUT_DOWN);
        EXPECT_EQ(options_cursor, OPTION_KEYS) << f;
    }
    frame(state, 0, INPUT_DOWN);
    EXPECT_EQ(options_cursor, OPTION_PAD);
    // BACK TO MENU leaves for the menu home.
    wait_out_delay();
    options_cursor = OPTION_BACK;
    // With no saved code, leaving from BACK lands on START rather than CONTINUE.
    password_entry[0] = 0;
    frame(state, INPUT_JUMP);
    EXPECT_EQ(state, STATE_MENU_START);
    SDL_Quit();
}

TEST_F(Options, ThePadCaptureTakesThreeDifferentButtons) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    options_cursor = OPTION_PAD;
    // Starting the capture clears all three pad buttons to -1 and begins at step 0.
    frame(state, INPUT_START);
    EXPECT_EQ(binding_active, 1);
    EXPECT_EQ(binding_step, 0);
    EXPECT_EQ(joy_start, -1);
    EXPECT_EQ(joy_jump, -1);
    EXPECT_EQ(joy_fire, -1);
    // The first ten frames wait, a press included.
    for (int f = 0; f < 10; f++) {
        last_button = 5;
        frame(state);
    }
    EXPECT_EQ(joy_start, -1);
    struct Press {
        int button, start, jump, fire, step;
    };
    // Each frame consumes last_button, which reads -1 afterwards. A button already taken for an
    // earlier step is refused and the step stays where it is, as 5 and then 11 show before fire
    // takes 3.
    const Press presses[] = {
        {5, 5, -1, -1, 1},  {5, 5, -1, -1, 1},  // the start button again is refused for jump
        {11, 5, 11, -1, 2}, {11, 5, 11, -1, 2}, {3, 5, 11, 3, 3},
    };
    for (const Press& p : presses) {
        last_button = p.button;
        frame(state);
        EXPECT_EQ(last_button, -1);
        EXPECT_EQ(joy_start, p.start);
        EXPECT_EQ(joy_jump, p.jump);
        EXPECT_EQ(joy_fire, p.fire);
        EXPECT_EQ(binding_step, p.step);
    }
    // The third accepted button ends the capture.
    EXPECT_EQ(binding_active, 0);
    SDL_Quit();
}

TEST(TitleCounters, ThePromptBlinksOverEightyFrames) {
    int state = STATE_TITLE;
    // On the title, ruby_anim_frame counts 0 to 79 and wraps to 0 on the eightieth frame.
    ruby_anim_frame = 0;
    for (int f = 1; f <= 79; f++) step_title_counters(state);
    EXPECT_EQ(ruby_anim_frame, 79);
    step_title_counters(state);
    EXPECT_EQ(ruby_anim_frame, 0);
    // Only the title counts it.
    step_title_counters(STATE_MENU_START);
    EXPECT_EQ(ruby_anim_frame, 0);
}

TEST(TitleCounters, TheScrollLineStartsAgainBeforeItsEndIsShort) {
    struct Case {
        const char* text;
        int max_pos;
    };
    // Thirty characters reach position 6, while ten or fewer, like "SHORT TEXT" and the empty
    // text, never leave 0.
    const std::string long_text(30, 'K');
    const Case cases[] = {{long_text.c_str(), 6}, {"SHORT TEXT", 0}, {"", 0}};
    for (const Case& c : cases) {
        scroll_text = c.text;
        scroll_pos = 0;
        scroll_x = 0;
        int highest = 0;
        int wraps = 0;
        // The expected wraps count 40 steps over these 400 frames. The long text cycles through 7
        // positions, so 40 / 7 gives 5 wraps.
        for (int f = 0; f < 10 * 40; f++) {
            const int before = scroll_pos;
            step_title_counters(STATE_MENU_OPTIONS);
            EXPECT_LT(scroll_x, 30);
            if (scroll_pos < before) wraps++;
            highest = std::max(highest, scroll_pos);
        }
        EXPECT_EQ(highest, c.max_pos) << c.text;
        if (c.max_pos > 0) {
            EXPECT_EQ(wraps, 40 / (c.max_pos + 1)) << c.text;
        }
    }
}

}  // namespace
