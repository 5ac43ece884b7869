// The boss dialogue table: its layout in every language and the lookup of each boss's lines.
#include "gameplay/boss_dialogue.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/settings.h"

// Every line keeps 8 pixels from both screen edges: at most 38 characters.
TEST(BossDialogue, EveryLanguageHoldsSevenDialoguesThatFitTheScreen) {
    for (int l = 0; l < LANGUAGE_COUNT; l++) {
        int dialogue = 0, lines = 0;
        for (int n = 0; n < BOSS_DIALOGUE_ENTRIES; n++) {
            const char* line = boss_dialogue[l * BOSS_DIALOGUE_ENTRIES + n];
            if (line == nullptr) {
                EXPECT_EQ(lines, dialogue == 6 ? 11 : 5)
                    << "language " << l << " boss " << dialogue;
                dialogue++;
                lines = 0;
                continue;
            }
            lines++;
            const size_t length = std::strlen(line);
            EXPECT_GT(length, 0u);
            EXPECT_LE(length, 38u) << line;
            for (const char* c = line; *c; c++) EXPECT_TRUE(*c >= 32 && *c <= 90) << line;
        }
        EXPECT_EQ(dialogue, 7) << "language " << l;
        EXPECT_EQ(lines, 0) << "the last dialogue is ended too";
    }
}

TEST(BossDialogue, EachBossFindsItsFirstLineInEveryLanguage) {
    const int first[] = {0, 6, 12, 18, 24, 30, 36};
    for (language = 0; language < LANGUAGE_COUNT; language++) {
        for (int n = 0; n < 7; n++) EXPECT_EQ(find_boss_dialogue(n), first[n]) << language << n;
        EXPECT_EQ(find_boss_dialogue(-3), 0);
        EXPECT_EQ(find_boss_dialogue(7), 0) << "there is no eighth boss";
    }
    language = 9;  // a damaged setting reads as English
    boss_dialogue_line = 12;
    EXPECT_STREQ(boss_dialogue_text(), boss_dialogue[12]);
    boss_dialogue_line = 48;
    EXPECT_EQ(boss_dialogue_text(), nullptr);
}
