/*
 * Checks the game's text tables, which hold every language's entries one after another so that
 * entry n of language l sits at l * GAME_TEXT_COUNT + n. expect_text_form checks a single string:
 * it is non-empty, within a length limit, printable, and made only of glyphs its font has.
 * expect_fits places a string by font advance and checks it stays inside a screen area. The tests
 * run these helpers over every language for the plain texts, the scroll text, the menu and tally
 * labels, and the world and boss names. They also check the entries that must match across
 * languages, and the lookup's fallbacks.
 */
#include "screens/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/video.h"
#include "screens/menu_draw.h"
#include "screens/status_bar.h"

namespace {

// Entries drawn with the big font: its glyphs are letters, digits, space and : . , ( ) - ! ? '
const int big_font_texts[] = {7, 25, 26, 29, 32, 33, 34, 35, 36, 38, 39, 40, 41, 44, 45, 51, 52};

// Lowercase letters fail. Callers never pass the terminating NUL, which strchr would match.
bool big_font_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr(" :.,()-!?'", c);
}

bool is_big_font_text(int n) {
    for (int b : big_font_texts)
        if (b == n) return true;
    return false;
}

// The null check is an ASSERT, so the helper returns before strlen can see a null. where names the
// language and entry in each failure.
void expect_text_form(const char* text, bool big, size_t max_len, const std::string& where) {
    ASSERT_NE(text, nullptr) << where;
    size_t len = std::strlen(text);
    EXPECT_GT(len, 0u) << where;
    EXPECT_LE(len, max_len) << where << ": " << text;
    for (const char* p = text; *p; p++) {
        // If char is signed, bytes of 0x80 and above read as negative and fail the lower bound.
        EXPECT_TRUE(*p >= 0x20 && *p < 0x7f) << where << ": " << text;
        if (big) {
            EXPECT_TRUE(big_font_char(*p)) << where << " has '" << *p << "': " << text;
        }
        // The small font shows the trainer's pips for these two.
        EXPECT_TRUE(*p != '%' && *p != '&') << where << ": " << text;
    }
}

TEST(GameTexts, EveryEntryFitsItsFontInEveryLanguage) {
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        for (int n = 0; n < GAME_TEXT_COUNT; n++) {
            std::string where = "language " + std::to_string(l) + " text " + std::to_string(n);
            const char* text = game_texts[l * GAME_TEXT_COUNT + n];
            // The scroll text is the one big-font entry allowed up to 4000 characters. Other
            // big-font entries may have 21 and small-font ones 33.
            if (n == TEXT_SCROLL) {
                expect_text_form(text, true, 4000, where);
            } else {
                bool big = is_big_font_text(n);
                expect_text_form(text, big, big ? 21 : 33, where);
            }
        }
    }
}

TEST(GameTexts, ScrollTextIsFramedBySpaces) {
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        std::string s = game_texts[l * GAME_TEXT_COUNT + TEXT_SCROLL];
        size_t lead = s.find_first_not_of(' ');
        // Counted from the end: a text ending in two spaces gives size - 1 - (size - 3) = 2.
        size_t trail = s.size() - 1 - s.find_last_not_of(' ');
        EXPECT_TRUE(lead == 22 || lead == 23) << "language " << l << " lead " << lead;
        EXPECT_TRUE(trail == 23 || trail == 24) << "language " << l << " trail " << trail;
        // More than 200 characters must lie between the padding.
        EXPECT_GT(s.size(), 23u + 24u + 200u);
    }
}

// Where a text is drawn: centred on the screen (left -1), or from left up to right, in the
// small or the big font.
struct Place {
    const char* what;
    int text;
    bool big;
    // When left is -1 the text is centred and right is not read.
    int left, right;
};

// Checks that text, drawn as place says, stays inside its area.
void expect_fits(const char* text, const Place& p, int l) {
    const int advance = p.big ? BIG_GLYPH_ADVANCE : SMALL_GLYPH_ADVANCE;
    const int width = advance * int(std::strlen(text));
    // With a glyph advance of 8, a 10-character text is 80 wide and starts at SCREEN_W/2 - 40.
    // Centred text is checked against the screen's right edge.
    const int left = p.left < 0 ? SCREEN_W / 2 - width / 2 : p.left;
    const int right = p.left < 0 ? SCREEN_W : p.right;
    EXPECT_GE(left, 0) << p.what << ", language " << l << ": " << text;
    EXPECT_LE(left + width, right) << p.what << ", language " << l << ": " << text;
}

// Every label of the menus and screens, in all four languages, ends inside the column or area
// it is drawn in: an options label leaves a blank glyph before the value column.
TEST(GameTexts, EveryLabelFitsWhereItIsDrawn) {
    constexpr int CENTRED = -1;
    // Labels must end one small glyph before the value column, leaving a blank between them.
    const int label_end = OPTION_VALUE_X - SMALL_GLYPH_ADVANCE;
    const Place places[] = {
        {"title prompt", TEXT_PRESS_START_TO_PLAY, false, CENTRED, 0},
        {"menu: start", TEXT_START_GAME, false, CENTRED, 0},
        {"menu: continue", TEXT_CONTINUE_GAME, false, CENTRED, 0},
        {"menu: password", TEXT_ENTER_PASSWORD, false, CENTRED, 0},
        {"menu: hiscores", TEXT_SHOW_HISCORES, false, CENTRED, 0},
        {"menu: options", TEXT_OPTIONS, false, CENTRED, 0},
        {"menu: exit", TEXT_EXIT, false, CENTRED, 0},
        {"name entry", TEXT_CONGRATULATIONS, false, CENTRED, 0},
        {"name entry prompt", TEXT_ENTER_NAME, false, CENTRED, 0},
        {"hiscore heading", TEXT_HISCORES_TITLE, false, CENTRED, 0},
        {"options: pad value", TEXT_OPTION_PRESS_START, false, OPTION_VALUE_X, SCREEN_W},
        {"options: not available", TEXT_NOT_AVAILABLE, false, OPTION_VALUE_X, SCREEN_W},
        {"options: keys label", TEXT_CONFIGURE_KEYS, false, OPTION_LABEL_X, label_end},
        {"options: pad label", TEXT_CONFIGURE_PAD, false, OPTION_LABEL_X, label_end},
        {"options: music label", TEXT_MUSIC_VOLUME, false, OPTION_LABEL_X, label_end},
        {"options: effects label", TEXT_SFX_VOLUME, false, OPTION_LABEL_X, label_end},
        {"binding: start", TEXT_PRESS_BUTTON, false, CENTRED, 0},
        {"binding: jump", TEXT_PRESS_BUTTON + 1, false, CENTRED, 0},
        {"binding: fire", TEXT_PRESS_BUTTON + 2, false, CENTRED, 0},
        {"options: back", TEXT_BACK_TO_MENU, false, CENTRED, 0},
        {"game over", TEXT_GAME_OVER_COMFORT, true, CENTRED, 0},
        {"pause heading", TEXT_PAUSE, true, CENTRED, 0},
        {"pause: continue", TEXT_PAUSE_CONTINUE, false, CENTRED, 0},
        {"pause: exit", TEXT_PAUSE_EXIT, false, CENTRED, 0},
        {"get ready", TEXT_GET_READY, true, CENTRED, 0},
        {"tally: ruby", TEXT_RUBY, true, TALLY_RUBIES_X, TALLY_COLON_X_ONE},
        {"tally: rubies", TEXT_RUBIES, true, TALLY_RUBIES_X, TALLY_COLON_X_MANY},
        {"tally: total", TEXT_TOTAL, true, TALLY_TOTAL_X, SCREEN_W},
        {"summary: score", TEXT_SCORE, true, CENTRED, 0},
        {"hurry up", TEXT_HURRY_UP, false, CENTRED, 0},
        {"level done", TEXT_WELL_DONE, true, CENTRED, 0},
        {"perfect", TEXT_PERFECT_BONUS, true, CENTRED, 0},
        {"boss summary", TEXT_YOU_DID_IT, true, CENTRED, 0},
        {"warp", TEXT_WARP_ZONE, true, CENTRED, 0},
        {"trainer unlocked", TEXT_TRAINER_UNLOCKED, false, CENTRED, 0},
        {"greetings unlocked", TEXT_GREETINGS_UNLOCKED, false, CENTRED, 0},
        {"bonus over", TEXT_BAD_LUCK, true, CENTRED, 0},
        {"footer", TEXT_FOOTER, false, CENTRED, 0},
        {"credit line", TEXT_CREDIT_LINE, false, CENTRED, 0},
    };
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        for (const Place& p : places) expect_fits(game_texts[l * GAME_TEXT_COUNT + p.text], p, l);
        // The tally's time word and its "X" stay left of the ruby column.
        const char* time_word = game_texts[l * GAME_TEXT_COUNT + TEXT_TIME];
        const int length = int(std::strlen(time_word));
        // The time word's start and the "X" after it depend on the word's length. The word must
        // end before the X, and the X must end before the ruby column.
        const TallyHeader header = tally_header_places(length);
        const Place time_place = {"tally: time", TEXT_TIME, true, header.time_x, header.times_x};
        expect_fits(time_word, time_place, l);
        EXPECT_LE(header.times_x + BIG_GLYPH_ADVANCE, TALLY_RUBIES_X) << time_word;
        // The banners' stage and password lines with their widest numbers.
        const std::string stage_line =
            std::string(game_texts[l * GAME_TEXT_COUNT + TEXT_STAGE]) + " 63";
        const std::string password_line =
            std::string(game_texts[l * GAME_TEXT_COUNT + TEXT_PASSWORD]) + ": XXXXXX";
        expect_fits(stage_line.c_str(), {"stage line", TEXT_STAGE, false, CENTRED, 0}, l);
        expect_fits(password_line.c_str(), {"password line", TEXT_PASSWORD, false, CENTRED, 0}, l);
        for (int w = 0; w < WORLD_NAME_COUNT; w++) {
            // expect_fits never reads Place's text field, so the world index stands in it. World
            // names use the big font centred, boss names the small font from BOSS_NAME_X.
            expect_fits(world_names[l * WORLD_NAME_COUNT + w], {"world name", w, true, CENTRED, 0},
                        l);
            expect_fits(boss_names[l * WORLD_NAME_COUNT + w],
                        {"boss name", w, false, BOSS_NAME_X, SCREEN_W}, l);
        }
    }
}

TEST(GameTexts, FooterAndCreditLineAreTheSameInEveryLanguage) {
    // Every language is compared with language 0, so the loops start at 1.
    for (int n : {TEXT_FOOTER, TEXT_CREDIT_LINE})
        for (int l = 1; l < LANGUAGE_COUNT; l++)
            EXPECT_STREQ(game_texts[l * GAME_TEXT_COUNT + n], game_texts[n]);
    // The translators differ per language.
    for (int l = 1; l < LANGUAGE_COUNT; l++)
        EXPECT_STRNE(game_texts[l * GAME_TEXT_COUNT + 51], game_texts[51]);
}

TEST(GameTexts, LookupFollowsTheLanguage) {
    language = 2;
    EXPECT_EQ(game_text(TEXT_PAUSE), game_texts[2 * GAME_TEXT_COUNT + 26]);
    language = 3;
    EXPECT_EQ(world_name(4), world_names[3 * WORLD_NAME_COUNT + 4]);
    // Indexes outside the tables return an empty string instead of reading past them.
    EXPECT_STREQ(game_text(-1), "");
    EXPECT_STREQ(world_name(7), "");
    language = 9;  // a damaged setting reads as English
    EXPECT_STREQ(game_text(TEXT_HURRY_UP), "HURRY UP!");
    // language is global, so it is put back for the tests that follow.
    language = 0;
}

TEST(NameTables, WorldNamesUseTheBigFontAndBossNamesNeverChange) {
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        for (int w = 0; w < WORLD_NAME_COUNT; w++) {
            std::string where = "language " + std::to_string(l) + " world " + std::to_string(w);
            expect_text_form(world_names[l * WORLD_NAME_COUNT + w], true, 21, where);
            expect_text_form(boss_names[l * WORLD_NAME_COUNT + w], true, 21, where);
            // Each language's boss name must match language 0's. The fixed strings below check
            // language 0's first world and seventh boss.
            EXPECT_STREQ(boss_names[l * WORLD_NAME_COUNT + w], boss_names[w]);
        }
        EXPECT_NE(flag_image_names[l], nullptr);
    }
    EXPECT_STREQ(world_names[0], "ZIDEDA'S MOUNTAINS");
    EXPECT_STREQ(boss_names[6], "RIVUDI");
}

}  // namespace
