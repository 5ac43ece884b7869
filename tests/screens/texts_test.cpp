#include "screens/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Entries drawn with the big font: its glyphs are letters, digits, space and : . , ( ) - ! ? '
const int big_font_texts[] = {7, 25, 26, 29, 32, 33, 34, 35, 36, 38, 39, 40, 41, 44, 45, 51, 52};

bool big_font_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr(" :.,()-!?'", c);
}

bool is_big_font_text(int n) {
    for (int b : big_font_texts)
        if (b == n) return true;
    return false;
}

void expect_text_form(const char* text, bool big, size_t max_len, const std::string& where) {
    ASSERT_NE(text, nullptr) << where;
    size_t len = std::strlen(text);
    EXPECT_GT(len, 0u) << where;
    EXPECT_LE(len, max_len) << where << ": " << text;
    for (const char* p = text; *p; p++) {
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
        size_t trail = s.size() - 1 - s.find_last_not_of(' ');
        EXPECT_TRUE(lead == 22 || lead == 23) << "language " << l << " lead " << lead;
        EXPECT_TRUE(trail == 23 || trail == 24) << "language " << l << " trail " << trail;
        EXPECT_GT(s.size(), 23u + 24u + 200u);
    }
}

TEST(GameTexts, FooterAndCreditLineAreTheSameInEveryLanguage) {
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
    EXPECT_STREQ(game_text(-1), "");
    EXPECT_STREQ(world_name(7), "");
    language = 9;  // a damaged setting reads as English
    EXPECT_STREQ(game_text(TEXT_HURRY_UP), "HURRY UP!");
    language = 0;
}

TEST(NameTables, WorldNamesUseTheBigFontAndBossNamesNeverChange) {
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        for (int w = 0; w < WORLD_NAME_COUNT; w++) {
            std::string where = "language " + std::to_string(l) + " world " + std::to_string(w);
            expect_text_form(world_names[l * WORLD_NAME_COUNT + w], true, 21, where);
            expect_text_form(boss_names[l * WORLD_NAME_COUNT + w], true, 21, where);
            EXPECT_STREQ(boss_names[l * WORLD_NAME_COUNT + w], boss_names[w]);
        }
        EXPECT_NE(flag_image_names[l], nullptr);
    }
    EXPECT_STREQ(world_names[0], "ZIDEDA'S MOUNTAINS");
    EXPECT_STREQ(boss_names[6], "RIVUDI");
}

}  // namespace
