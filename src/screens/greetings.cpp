/*
 * Plays the greetings screen. A big title slides in from the right, names then appear one under
 * another a page at a time, and a fade to black closes the screen. All of its state is one
 * GreetingsScreen value. Every frame, show_greetings polls input, passes the event to
 * step_greetings_input, draws unless the frame is skipped, and then lets step_greetings_timers
 * advance one frame.
 */
#include "screens/greetings.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"

// Friends of the game, in the order the screen shows them.
const char* const greeting_names[GREETING_COUNT] = {
    "QUYSSO",      "YAEXON CLAN",   "HAESSON22",    "KIAPHEL81",     "ZOZAX",
    "BRIMBA",      "BROLLIX",       "PLYVYR71",     "ZOLLIN31",      "MESKER",
    "MOZAX",       "THE SEOSKYRS",  "SEORER",       "VEORKER",       "YOSSIK",
    "GUDDYR",      "GOURNAX",       "STOPHIK43",    "KEOZO",         "PLESSIN",
    "THE DULTUSS", "THASTOS",       "JOUTHER",      "WOUKUS",        "STUKER",
    "THE ROUGIXS", "ZUVEL",         "FROBNAX",      "PLEOMIK",       "KOUMBA",
    "GRIMBUK",     "DWEMBLE",       "CRUPHIN CREW", "VOUDDO",        "QUOPHA",
    "DIADDER",     "FAEPHIN24",     "LENDIK",       "QUOUVA",        "HIAPHYR",
    "CREMIK",      "CRILLIK",       "POUGIX",       "DRIASKIX CLUB", "HIALTIK",
    "THYREL TEAM", "DREOSTUS",      "BEOPHON",      "QUASSUS",       "WISTUS",
    "RALLIX",      "THE MURINS",    "MEORKIX",      "JEDDUS",        "RUMBIX",
    "SKANAX10",    "KIARET",        "SNISTYR",      "CROUZYR",       "VOULTYR",
    "GOULLON",     "ZIANUK",        "MOUSKOS",      "SNEOSSIX",      "RIAKOS",
    "VOURER",      "SNAERYR18",     "NUPHIN TEAM",  "GORKER",        "NOUMBIX",
    "QUAEREL",     "RULLO",         "KIARNIN",      "STOUSTUK",      "PLISTIK",
    "WOUNA CLUB",  "THE ZIAGIXS",   "SIDDAX",       "ZOLBEK",        "MOUNDYR",
    "THE VOUXIXS", "SAETHAX",       "YIRNOVA",      "BROUSKA",       "GLAEMA",
    "BYNDUK",      "VIASTAX",       "STOUPHOS38",   "NAEXYR",        "DAZOS",
    "QUOMBUK",     "FIMER",         "JYNIK",        "NEOMBUK",       "PIASKA BAND",
    "SIRNET",      "SNORBIK",       "STOGO",        "BEOSSIN",       "DOUNDUK",
    "STURKET39",   "MUDDIK",        "GLOLLO",       "HAPHEL",        "RIALTUK TEAM",
    "STAERKIK",    "QUIAPHIX",      "REOMON",       "PLERKUS TEAM",  "TRIMMOX99",
    "HAKOS",       "CREORKET",      "MUGYR",        "STOSKET",       "RELLAX",
    "FISTIN",      "PIANDA",        "CRURYR93",     "DREOZAX",       "WEONDAX",
    "PAEGO",       "QUAVRIX BAND",  "YAGYR",        "THE DRYZIKS",   "HERKON",
    "KEORA",       "ZARNET",        "WOSKAX",       "XOURNUK",       "VYXYR",
    "FAERKUK",     "GLAMIK",        "FIAPHA",       "SNAESKUK29",    "LYSTIX",
    "GROUDDUK",    "YEOLLA LABS",   "BOUSTAX CLAN", "MOURKON",       "PLYZIK",
    "STYNDON",     "GLONUK99",      "MIARNYR",      "KAEMBON",       "CRUKYR",
    "HAEGYR",      "BIRUK",         "THEREL CLUB",  "GRAKOS29",      "KLOTHAR",
    "BRYKER",      "QUIAMBAX",      "NURNEL",       "CROULLIX",      "SNATHUS CLUB",
    "TAERKA",      "GEDDER",        "DEOSSOS62",    "HIXUK",         "GADDIX49",
    "PLUVER",      "VENDET",        "XUSTIN",       "HIRKIN",        "QUYSSET",
    "KEORNAX",     "MEOKIK LABS",   "NUZET50",      "CRUSKYR",       "MIARNIN",
    "TOPHIK",      "KIARKIK TEAM",  "FAENON",       "DRYSTEL",       "JAENDON",
    "JEOSTUS",     "THIARUK",       "GUVEL",        "DIAPHER",       "GYKAX",
    "CRIDDO",      "GELLIX",        "QUUKA",        "KAMBIN",        "SKOPHOS",
    "NESSIN",      "SOSTO",         "MEVEL",        "PORKIK LABS",   "GLEDDA",
    "PRAXOLUN",    "VEOSKIN",       "VUVOS",        "LEOSKA",        "GLIGIX LABS",
    "TAENDOS",     "SNEOMBUK",      "VELKORA",      "GLEPHER",       "LIRIX55",
    "GLELLO TEAM", "XAKIK",         "BRYSSUS",      "PLOUSTOS",      "SOULTIX42",
    "MOUREL",      "HAEZOS CLAN",   "SKOURON",      "QUETHA CREW",   "PAKIK",
    "JOULTIN",     "STEOGOS",       "HOUZUS",       "YYNAX",         "GLEKER",
    "ZEVIK",       "STAMET CREW",   "THYPHET",      "QUIMIK",        "SUSKA",
    "MIAZAX",      "ZEORNUK",       "DRUSKO",       "BROULLON",      "SAESKOS",
    "QUIAKO CLAN", "THEVA",         "DISSO",        "BONDUS",        "GAESTAX",
    "SKEOKYR",     "DAENIX",        "MYVUS",        "PYPHIK",        "KIAGA CLAN",
    "ZAEGER73",    "CRAKET",        "XYMBA",        "SNUKON",        "SKIAKIK",
    "SKAETHIK",    "DAESKO LABS",   "FOUXOS",       "NASSIK",        "GERET CLUB",
    "RAXIK CREW",  "YOGET",         "GLORNIN",      "JENDUK",        "FEOVON",
    "QUUNO",       "THE PLIALLOSS", "BOUSSYR10",    "JUPHIN",        "SEOSSA",
    "FISKIK",      "TAEKAX",        "TAPHIK",       "DRAESTIX",      "PEOSSOS CLAN",
    "QUUMEL",      "THE MOURKIXS",  "DAERNIN CLAN", "PLUSSO",        "PEOTHAX",
    "SNOSTIN",     "MIRKIK",        "GLEKUK14",     "XUVUS",         "JAENA",
    "DRELTA CLAN", "QUAEMBAX TEAM", "STYLTEL",      "LUKOS",         "FUNYR",
    "ZEGIN",       "THOUDDON28",    "FOURKIN39",    "JUKET",         "SNAERKAX",
    "SERNIK LABS", "BAPHON",        "KYLTUS LABS",  "PLALLOS",       "THE SNURNERS",
    "TUPHUS TEAM", "KYVET",         "NEOXA",        "GLETHO",        "TEONUS",
    "BUZER",
};

namespace {

// This is the screen's right edge. The title moves 2 pixels per frame until it reaches
// GREETINGS_TITLE_X.
constexpr int TITLE_START_X = 320;
constexpr int TITLE_Y = 44;
constexpr int NAMES_Y = 84;
constexpr int NAME_STEP_Y = 10;
// The delays count frames, one per timer step. They cover the wait before the first name, the gap
// between names, the hold on a full page, and the hold on a page a press filled at once.
constexpr int FIRST_NAME_DELAY = 20;
constexpr int NAME_DELAY = 30;
constexpr int FULL_PAGE_DELAY = 120;
constexpr int SHOWN_PAGE_DELAY = 150;
// This amount is taken off the closing value each frame.
constexpr int CLOSING_STEP = 8;
// Pages advance while the first index is at most 280. After that, the end of the page starts the
// fade.
constexpr int LAST_PAGE_FIRST = 280;

}  // namespace

GreetingsScreen start_greetings_screen() {
    return {TITLE_START_X, 0, 0, FIRST_NAME_DELAY, 0};
}

// Fire or jump does the first of these that applies: it ends the title's slide, or it fills the
// page and holds it 150 frames, or it cuts a longer hold to 30. Start begins the fade only if none
// is running, so repeated presses do not restart it. It also snaps the title into place, so the
// timers go straight to the fade.
void step_greetings_input(GreetingsScreen& g, int event) {
    if (event == INPUT_FIRE || event == INPUT_JUMP) {
        if (g.title_x > GREETINGS_TITLE_X) {
            g.title_x = GREETINGS_TITLE_X;
        } else if (g.shown < GREETINGS_PER_PAGE) {
            g.shown = GREETINGS_PER_PAGE;
            g.delay = SHOWN_PAGE_DELAY;
        } else if (g.delay > NAME_DELAY) {
            g.delay = NAME_DELAY;
        }
    } else if (event == INPUT_START) {
        if (g.closing == 0) g.closing = GREETINGS_CLOSING;
        g.title_x = GREETINGS_TITLE_X;
    }
}

// The slide runs first, then the fade, then the name delay. So names wait for the title, and
// nothing else moves during the fade. The function returns 1 only on the frame the fade runs out.
int step_greetings_timers(GreetingsScreen& g) {
    if (g.title_x > GREETINGS_TITLE_X) {
        g.title_x -= 2;
        return 0;
    }
    if (g.closing > 0) {
        g.closing -= CLOSING_STEP;
        return g.closing <= 0;
    }
    if (--g.delay > 0) return 0;
    // A page takes GREETINGS_PER_PAGE + 1 steps: one per name, with the last holding the full page
    // for 120 frames. The step after that turns the page, or starts the fade once first is past
    // 280.
    g.shown++;
    if (g.shown > GREETINGS_PER_PAGE) {
        if (g.first <= LAST_PAGE_FIRST) {
            g.first += GREETINGS_PER_PAGE;
            g.shown = 0;
        } else {
            g.closing = GREETINGS_CLOSING;
        }
        g.delay = NAME_DELAY;
    } else {
        g.delay = g.shown == GREETINGS_PER_PAGE ? FULL_PAGE_DELAY : NAME_DELAY;
    }
    return 0;
}

// The whole frame is cleared each time. The title is never drawn left of its resting x, and names
// appear only once it rests there. An index past the list ends the page early. The fade is drawn
// last, over everything, with the closing value as its amount.
void draw_greetings(const GreetingsScreen& g) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    const int title_x = g.title_x < GREETINGS_TITLE_X ? GREETINGS_TITLE_X : g.title_x;
    draw_big_text("GREETINGS", 9, title_x, TITLE_Y, 3);
    if (g.title_x == GREETINGS_TITLE_X) {
        for (int i = 0; i < g.shown && i < GREETINGS_PER_PAGE; i++) {
            const int n = g.first + i;
            if (n < 0 || n >= GREETING_COUNT) break;
            draw_small_text_centered(greeting_names[n], NAMES_Y + NAME_STEP_Y * i, 0);
        }
    }
    if (g.closing > 0) draw_faded_image(g.closing, black_surface, 1);
}

// Loops the title song at half the music volume. The pending event, the input latch and the pacing
// are all reset before the loop, so nothing left over from earlier affects the first frame.
void show_greetings() {
    Mix_Music* song = load_song(MUS_TITLE);
    if (song) {
        Mix_VolumeMusic(music_volume / 2);
        Mix_PlayMusic(song, -1);
    }
    input_event = 0;
    clear_input_latch();
    reset_pacing();
    GreetingsScreen g = start_greetings_screen();
    while (!abort_screen) {
        poll_input();
        step_greetings_input(g, input_event);
        // A frame with skip_draw set is not drawn, but its timers still step.
        if (!skip_draw) {
            draw_greetings(g);
            present_frame();
        }
        if (step_greetings_timers(g)) break;
        pace_frame();
    }
    if (song) stop_song(song);
    // The title and the stages play their songs at the player's volume again.
    Mix_VolumeMusic(music_volume);
}
