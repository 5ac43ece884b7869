/*
 * Plays the story chapters, the boss taunt and the ending, each in a loop that draws, presents,
 * waits and polls until done or until abort_screen is set. In story_texts a chapter is a run of
 * groups (picture name, page lines, null) closed by a second null; find_story_chapter and
 * next_story_group walk these markers, and story_entry keeps every read inside the table. Pages
 * type one character per frame through begin_story_page and advance_story_page. The taunt moves
 * taunt_run through fade-in, hold and fade-out, and the ending ramps the music in 64ths through
 * ending_run.
 */
#include "screens/story.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "gameplay/attempt.h"
#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/cheats.h"
#include "gameplay/contacts.h"
#include "gameplay/player.h"
#include "platform/archive.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/timer.h"
#include "platform/video.h"

// Chapter -1 marks that no story is on screen.
StoryPage story_page = {-1, 0, 0, 0, 0, 0, 4, 0};
TauntRun taunt_run = {0, TAUNT_OVER, 0, 0, 0, 0};
EndingRun ending_run = {};

enum EndingText {
    ENDING_TEXT_CONGRATULATIONS = 7,
    ENDING_TEXT_PRESS_START = 27,
    ENDING_TEXT_SCORE = 36,
};

constexpr int STORY_SMALL_FONT = 0;
constexpr int STORY_BIG_FONT = 3;
constexpr int STORY_LINE_Y = 210;
constexpr int STORY_LINE_GAP = 10;
constexpr int STORY_FRAME_MS = 50;
constexpr int STORY_HOLD_STEP = 17;
constexpr int STORY_HOLD_ROUND = 5;
constexpr int STORY_HOLD_MAX = 254;
constexpr int CONFIRM_BUTTONS = INPUT_FIRE | INPUT_JUMP | INPUT_START;

constexpr int TAUNT_FRAME_MS = 5;
constexpr int TAUNT_FADE_STEP = 5;
constexpr int TAUNT_HOLD_FRAMES = 1000;
constexpr int TAUNT_ANIM_FRAMES = 30;

constexpr int ENDING_RAMP_FRAMES = 64;
constexpr int ENDING_FADE_OUT_FRAMES = 63;

static const char* story_entry(int lang, int i) {
    // Any index outside the language or the table reads as null, which the scans treat as an end
    // marker.
    if (lang < 0 || lang >= LANGUAGE_COUNT || i < 0 || i >= STORY_ENTRY_COUNT) return nullptr;
    return story_texts[lang][i];
}

static int story_language() {
    // An unknown language falls back to the first table.
    return language >= 0 && language < LANGUAGE_COUNT ? language : 0;
}

// Counts the pairs of nulls that close chapters. With entries pic, a, b, null, null, pic2, chapter
// 1 is found when the pair at 3 and 4 is met: i skips to 4 and the loop's step leaves it at 5.
int find_story_chapter(int lang, int n) {
    if (lang < 0 || lang >= LANGUAGE_COUNT || n < 0 || n >= STORY_CHAPTER_COUNT) return -1;
    int i = 0;
    for (int ends = 0; ends < n; i++) {
        if (i + 1 >= STORY_ENTRY_COUNT) return -1;
        if (!story_entry(lang, i) && !story_entry(lang, i + 1)) {
            ends++;
            i++;  // the chapter starts after the pair
        }
    }
    // A chapter start that is itself null gives -1 as well.
    return story_entry(lang, i) ? i : -1;
}

static int text_length(const char* text) {
    return text ? int(std::strlen(text)) : 0;
}

void begin_story_page(StoryPage& page, const char* first, const char* second) {
    page.first_length = text_length(first);
    page.second_length = text_length(second);
    page.total = page.first_length + page.second_length;
    page.typed = 0;
    // A line of exactly 40 characters needs the whole width, so both lines then start at x 0.
    const bool full_width =
        page.first_length == STORY_LINE_MAX || page.second_length == STORY_LINE_MAX;
    page.x0 = full_width ? 0 : 4;
}

int advance_story_page(StoryPage& page, int event) {
    // The character is typed before the button is read, so a press on the frame that types the
    // last character already turns the page: total 10, typed 9, a press gives typed 10 and returns
    // 1.
    if (page.typed < page.total) page.typed++;
    if (!(event & CONFIRM_BUTTONS)) return 0;
    if (page.typed == page.total) return 1;
    // A press on an unfinished page only completes it.
    page.typed = page.total;
    return 0;
}

int next_story_page_line(const StoryPage& page, int lang) {
    // A page without a second line is the group's last, whatever the table holds.
    return page.line + (story_entry(lang, page.line + 1) ? 2 : 1);
}

static void draw_story_picture(SDL_Surface* picture) {
    SDL_FillRect(screen, nullptr, 0);
    if (!picture) return;
    SDL_Rect to = {Sint16((SCREEN_W - picture->w) >> 1), 0, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &to);
}

static void draw_story_page(const StoryPage& page, int lang) {
    const int typed = page.typed;
    // The second line starts only once the first is complete, and shows what is typed beyond the
    // first line's length.
    const int first = typed < page.first_length ? typed : page.first_length;
    draw_small_text_n(story_entry(lang, page.line), first, page.x0, STORY_LINE_Y, STORY_SMALL_FONT);
    const char* second = story_entry(lang, page.line + 1);
    if (second && typed >= page.first_length) {
        draw_small_text_n(second, typed - page.first_length, page.x0, STORY_LINE_Y + STORY_LINE_GAP,
                          STORY_SMALL_FONT);
    }
}

static void open_story_page(int lang, int line) {
    story_page.line = line;
    begin_story_page(story_page, story_entry(lang, line), story_entry(lang, line + 1));
}

// The pages of one group; the hold grows while they show.
static void play_story_pages(SDL_Surface* picture, int lang, int first_line) {
    // A tap while the previous picture stood alone turns no page of this one.
    clear_input_latch();
    open_story_page(lang, first_line);
    // The group ends when the page's first entry is the group's closing null, which
    // next_story_page_line reaches after a page with no second line.
    while (story_entry(lang, story_page.line) && !abort_screen) {
        // The hold rises by 17 while it is 254 or less, so it tops out at 255 after 15 frames (238
        // + 17).
        if (story_page.hold <= STORY_HOLD_MAX) story_page.hold += STORY_HOLD_STEP;
        draw_story_picture(picture);
        draw_story_page(story_page, lang);
        present_frame();
        delay_ms(STORY_FRAME_MS);
        // The next character is typed before the poll; the press counts with it.
        poll_input();
        if (advance_story_page(story_page, input_event)) {
            open_story_page(lang, next_story_page_line(story_page, lang));
        }
    }
}

// The picture alone for a moment after the group's last page; input is not read.
static void hold_story_picture(SDL_Surface* picture) {
    // A hold of 255 drains in 51 rounds of 5 ms plus presenting time.
    while (story_page.hold > 0) {
        draw_story_picture(picture);
        present_frame();
        delay_ms(STORY_HOLD_ROUND);
        story_page.hold -= STORY_HOLD_ROUND;
    }
}

// The entry after the closing null of the group that starts at entry g.
static int next_story_group(int lang, int g) {
    // Skips the picture name and the page lines: for a group at 0 of pic, a, b, null it returns 4.
    // If that entry is null too, the chapter is over.
    int i = g + 1;
    while (i < STORY_ENTRY_COUNT && story_entry(lang, i)) i++;
    return i + 1;
}

void play_story_chapter(int n) {
    Mix_Music* song = load_song(MUS_TITLE);
    // Without the song the program ends with an error.
    if (!song) exit_with_error("Unable to load music2", sdl_error_text());
    Mix_PlayMusic(song, -1);
    const int lang = story_language();
    story_page.chapter = n;
    int group = find_story_chapter(lang, n);
    // A chapter missing in this language gives -1, and nothing plays.
    while (group >= 0 && story_entry(lang, group) && !abort_screen) {
        const char* name = story_entry(lang, group);
        // An empty picture name gives a black background, and then no hold follows the pages.
        SDL_Surface* picture = name[0] ? load_bitmap(SLOT_STORY, name, 0) : nullptr;
        story_page.hold = 0;
        play_story_pages(picture, lang, group + 1);
        if (picture) hold_story_picture(picture);
        free_surface(picture);
        group = next_story_group(lang, group);
    }
    story_page.chapter = -1;
    stop_song(song);
}

void advance_taunt(TauntRun& run, int event) {
    // A confirm press in any phase jumps to fade-out from the current fade level, so the overlay
    // darkens from wherever it stands.
    if (event & CONFIRM_BUTTONS) run.phase = TAUNT_FADE_OUT;
    switch (run.phase) {
        case TAUNT_FADE_IN:
            // Fading in by 5 per frame from 0 passes 254 after 51 steps; the boss then holds for
            // 1000 frames.
            if (run.fade > 254) {
                run.hold = TAUNT_HOLD_FRAMES;
                run.phase = TAUNT_HOLD;
            } else {
                run.fade += TAUNT_FADE_STEP;
            }
            break;
        case TAUNT_HOLD:
            if (--run.hold <= 0) run.phase = TAUNT_FADE_OUT;
            break;
        case TAUNT_FADE_OUT:
            if (run.fade <= 0) {
                run.phase = TAUNT_OVER;
            } else {
                run.fade -= TAUNT_FADE_STEP;
            }
            break;
        default:
            break;
    }
}

void animate_taunt_boss(TauntRun& run) {
    // Every 30 calls the frame advances and wraps within first to first + count - 1: with first 4
    // and count 3 it shows 4, 5, 6, 4.
    if (--boss_anim_timer > 0) return;
    run.frame++;
    if (run.frame >= run.first + run.count) run.frame = run.first;
    boss_anim_timer = TAUNT_ANIM_FRAMES;
}

static void draw_taunt_frame(int y0) {
    SDL_FillRect(screen, nullptr, 0);
    const int frame = taunt_run.frame;
    // A frame outside both facings' range, or a missing image, leaves the screen black.
    if (boss_frames && frame >= 0 && frame < 2 * boss_frame_count && boss_frames[frame]) {
        SDL_Rect to = {Sint16((SCREEN_W - boss.width) / 2), Sint16(y0), 0, 0};
        SDL_BlitSurface(boss_frames[frame], nullptr, screen, &to);
    }
}

void show_boss_taunt() {
    setup_boss();
    boss.state = POSE_IDLE;
    const int32_t* geometry = boss_geometry[boss_index];
    // Frame and first both start at the idle run's first frame, with the fade at 0, fully black.
    taunt_run = {0,
                 TAUNT_FADE_IN,
                 0,
                 geometry[GEOMETRY_STATES],
                 geometry[GEOMETRY_STATES],
                 geometry[GEOMETRY_STATES + 1]};
    boss.state_time = taunt_run.frame;
    boss_anim_timer = TAUNT_ANIM_FRAMES;
    const int y0 = (SCREEN_H - boss.height) / 2 + 24;
    clear_input_latch();
    while (!abort_screen && taunt_run.phase != TAUNT_OVER) {
        poll_input();
        // The button is read before the frame is drawn but applied only after it is shown.
        const int event = input_event;
        draw_taunt_frame(y0);
        animate_taunt_boss(taunt_run);
        boss.state_time = taunt_run.frame;
        for (int i = 0; i < 4; i++) {
            draw_small_text_centered(game_text(TEXT_TAUNT_FIRST + i), y0 - 40 + 10 * i,
                                     STORY_SMALL_FONT);
        }
        // The overlay is drawn only while the fade is 254 or less; above that the boss shows
        // unveiled.
        if (taunt_run.fade <= 254) draw_faded_image(taunt_run.fade, black_surface, 0);
        present_frame();
        delay_ms(TAUNT_FRAME_MS);
        advance_taunt(taunt_run, event);
    }
    // Set again so that an aborted taunt also leaves the run marked over.
    taunt_run.phase = TAUNT_OVER;
    free_boss_graphics();
}

int ending_prompt_visible(int c) {
    // Visible in the upper 16 of every 32 counts: 256 is hidden, 272 to 287 show.
    return (c & 31) > 15;
}

int ending_marked() {
    const int words[] = {trainer_shield,    trainer_infinite_lives, mirror_controls,
                         trainer_weapon,    trainer_start_level,    trainer_infinite_time,
                         extra_lives_cheat, extra_time_cheat};
    for (int w : words)
        if (w > 0) return 1;
    return 0;
}

static void draw_ending_texts(int cheated) {
    draw_big_text_centered(GAME_NAME, 40, STORY_BIG_FONT);
    draw_big_text_centered(GAME_VERSION, 60, STORY_BIG_FONT);
    draw_big_text_centered(game_text(ENDING_TEXT_CONGRATULATIONS), 152, STORY_BIG_FONT);
    // snprintf cuts a longer line to 63 characters.
    char line[64];
    if (cheated) {
        std::snprintf(line, sizeof line, "%s", game_text(TEXT_CHEATER));
    } else {
        std::snprintf(line, sizeof line, "%s: %d", game_text(ENDING_TEXT_SCORE), score);
    }
    draw_big_text_centered(line, 174, STORY_BIG_FONT);
}

static void draw_ending_mark() {
    if (!ending_marked() || !ruby_image) return;
    SDL_Rect to = {Sint16(SCREEN_W - ruby_image->w - 8), Sint16(SCREEN_H - ruby_image->h - 8), 0,
                   0};
    SDL_BlitSurface(ruby_image, nullptr, screen, &to);
}

static void draw_centred_picture(SDL_Surface* picture) {
    if (!picture) return;
    SDL_Rect to = {Sint16((SCREEN_W - picture->w) >> 1), Sint16((SCREEN_H - picture->h) >> 1), 0,
                   0};
    SDL_BlitSurface(picture, nullptr, screen, &to);
}

// The picture on black while the song's volume moves by step per frame.
static void ramp_ending_volume(SDL_Surface* picture, int step) {
    // volume_sum holds the volume in 64ths: 64 frames of +music_volume add up to 64 times
    // music_volume, which the shift turns back into music_volume; at 128 the first frame sets 2.
    ending_run.volume_sum += step;
    Mix_VolumeMusic(ending_run.volume_sum >> 6);
    SDL_FillRect(screen, nullptr, 0);
    draw_centred_picture(picture);
    present_frame();
    pace_frame();
}

// The main frames until jump or start; returns 0 when the window was closed.
static int run_ending_frames(SDL_Surface* picture) {
    clear_input_latch();
    while (!abort_screen) {
        poll_input();
        // Only jump or start end the screen; fire does not.
        if (input_event & (INPUT_JUMP | INPUT_START)) return 1;
        draw_centred_picture(picture);
        draw_ending_texts(ending_run.cheated);
        ending_run.frame++;
        if (ending_prompt_visible(ending_run.frame)) {
            draw_small_text_centered(game_text(ENDING_TEXT_PRESS_START), 208, STORY_SMALL_FONT);
        }
        draw_ending_mark();
        present_frame();
        pace_frame();
    }
    return 0;
}

void show_ending(int cheated) {
    // Active, the cheat flag, a volume sum of 0 and the frame count 256.
    ending_run = {1, cheated, 0, ENDING_FIRST_FRAME};
    SDL_Surface* picture = load_bitmap(SLOT_STORY, "story12", 0);
    Mix_Music* song = load_song(MUS_ENDING);
    // The song starts silent so the ramp can bring it up.
    Mix_VolumeMusic(0);
    if (song) Mix_PlayMusic(song, -1);
    reset_pacing();
    for (int i = 0; i < ENDING_RAMP_FRAMES; i++) ramp_ending_volume(picture, music_volume);
    Mix_VolumeMusic(music_volume);
    run_ending_frames(picture);
    // The fade-out is skipped once the window has been closed.
    for (int i = 0; i < ENDING_FADE_OUT_FRAMES && !abort_screen; i++)
        ramp_ending_volume(picture, -music_volume);
    stop_song(song);
    free_surface(picture);
    ending_run.active = 0;
}
