// The screens shown once before the first title: the publisher's logo, the licence notice, the
// library credits, the memorial, the team credits and the language choice. All but the logo
// leave abort_screen cleared; the logo leaves it as it found it.
#pragma once
#include "platform/settings.h"  // LANGUAGE_COUNT

constexpr int LICENCE_LINE_COUNT = 13;
constexpr int LIBRARY_CREDIT_COUNT = 10;
constexpr int MEMORIAL_LINE_COUNT = 3;
constexpr int TEAM_CREDIT_ENTRIES = 43;
constexpr int TEAM_TRANSLATION_PAGE = 6;  // the pages from here on credit the translations
constexpr int TEAM_CREDIT_PAGES = TEAM_TRANSLATION_PAGE + LANGUAGE_COUNT;
constexpr int MEMORIAL_HOLD_POLLS = 30;

extern const char* const licence_heading;
extern const char* const licence_lines[LICENCE_LINE_COUNT];
extern const char* const library_credit_lines[LIBRARY_CREDIT_COUNT];
extern const char* const memorial_lines[MEMORIAL_LINE_COUNT];
// Ten pages, each closed by a null: a heading and names; on the translation pages the markers
// "0", "1" and "2" stand for the translation heading and the two translators' names.
extern const char* const team_credit_lines[TEAM_CREDIT_ENTRIES];
extern const int team_credit_backgrounds[TEAM_CREDIT_PAGES - 1];

// One line of the team credits as it slides in, rests and slides out.
struct TeamCreditLine {
    const char* text;  // what is shown (a marker resolved for its page's language)
    int glyph_width;   // 8 for the page's heading, 15 for the names
    int x, rest_x, exit_x, y;
    int hold;
    int page;
};
enum TeamPhase { TEAM_ARRIVING = 0, TEAM_LEAVING = 1 };
struct TeamCreditsRun {
    TeamCreditLine lines[TEAM_CREDIT_ENTRIES];
    int line_count;
    int page;
    int language;  // of the translation credit on screen
    int phase;
    int pan, pan_step;
    int fade, fade_step;
};
extern TeamCreditsRun team_run;

// The credit lines with their slide positions, for the screen's start.
void prepare_team_credits(TeamCreditsRun& run);
// Moves the page's lines one frame; returns 1 when one of them moved or counted its hold.
int move_team_credit_lines(TeamCreditsRun& run);
// The language choice's cursor after a button: left and right walk round, up and down switch
// rows.
int next_language(int current, int event);

void show_publisher_logo();
void show_licence_notice();
void show_library_credits();
void show_memorial();
void show_team_credits();
void run_language_select();
// The six in order; once the window is closed the rest are skipped.
void run_startup_screens();
