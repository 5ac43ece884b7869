// The story between the worlds, the taunt of a boss that a warp left behind, and the ending.
// Each runs a loop of its own and leaves at once when abort_screen is set (without clearing it).
#pragma once
#include "screens/texts.h"

constexpr int STORY_ENTRY_COUNT = 131;
constexpr int STORY_CHAPTER_COUNT = 9;
constexpr int STORY_LINE_MAX = 40;
constexpr int STORY_PRE_LAST_BOSS_CHAPTER = 7;
constexpr int STORY_ENDING_CHAPTER = 8;

// Per language: chapters 0 to 8 of picture groups (picture name or "", lines, null), each
// chapter closed by a second null; null after the last chapter.
extern const char* const story_texts[LANGUAGE_COUNT][STORY_ENTRY_COUNT];

// The page of the story on screen: two lines typed out one character per frame.
struct StoryPage {
    int chapter;  // the chapter being shown, -1 when none is
    int line;     // entry of the page's first line in the language's table
    int first_length;
    int second_length;
    int total;
    int typed;
    int x0;    // 0 when a line fills the width, else 4
    int hold;  // how long the picture stays alone after the group's last page
};
extern StoryPage story_page;

// The taunt's fade and the boss's idle animation.
enum TauntPhase { TAUNT_FADE_IN = 0, TAUNT_HOLD = 1, TAUNT_FADE_OUT = 2, TAUNT_OVER = 3 };
struct TauntRun {
    int fade;  // overlay level: 0 black, 255 and up clear
    int phase;
    int hold;
    int frame;  // the boss frame shown (facing left)
    int first;  // the idle animation's first frame and its frame count
    int count;
};
extern TauntRun taunt_run;

// The ending while it shows: its song's volume (a sum of 64ths) and its frame count.
constexpr int ENDING_FIRST_FRAME = 256;
struct EndingRun {
    int active;
    int cheated;
    int volume_sum;
    int frame;
};
extern EndingRun ending_run;

// Entry of chapter n's first group in a language's table, or -1 when the table has no such
// chapter. The scan never leaves the table.
int find_story_chapter(int lang, int n);
// A page of two lines (second may be null); typing starts from nothing.
void begin_story_page(StoryPage& page, const char* first, const char* second);
// After a frame of the page: one more character typed, then the button of this poll. A press
// shows the whole page, or turns it when it already was; returns 1 when the page turns.
int advance_story_page(StoryPage& page, int event);
// The entry where the next page starts after a page turn.
int next_story_page_line(const StoryPage& page, int lang);

// One step of the taunt after its frame was shown, with the button of this poll.
void advance_taunt(TauntRun& run, int event);
// The boss's idle animation: every 30 frames the next frame of its state-1 run.
void animate_taunt_boss(TauntRun& run);

// The ending's blinking prompt, for main-frame count c (256 at the first main frame).
int ending_prompt_visible(int c);
// Whether a cheat or trainer word marks the game that reached the ending.
int ending_marked();

// Shows chapter n (0 to 8) in the current language.
void play_story_chapter(int n);
// The boss of the world that level_position is in taunts the heroine that warped past it;
// its graphics are released before returning.
void show_boss_taunt();
// The final screen; cheated shows the cheater's text in place of the score.
void show_ending(int cheated);
