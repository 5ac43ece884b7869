// The lines the boss and the heroine exchange before each boss fight, and their drawing.
#include "gameplay/boss_dialogue.h"

#include <SDL/SDL.h>

#include <cstring>

#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/player.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/settings.h"
#include "platform/video.h"

int boss_dialogue_line = 0;

// Seven dialogues per language in boss order, each ended by none; the boss speaks first and
// the speakers alternate. Every line fits the screen (at most 39 characters).
// clang-format off
const char* const boss_dialogue[BOSS_DIALOGUE_LANGUAGES * BOSS_DIALOGUE_ENTRIES] = {
    // English
    "WHO CLIMBS MY MOUNTAIN? GO BACK, GIRL!",
    "I AM VESSA. I AM COMING FOR ILVIE.",
    "THE WITCH PAYS ME TO GUARD THIS PASS.",
    "THEN YOU ARE IN MY WAY. STEP ASIDE.",
    "MY LITTLE HOPPERS WILL SEE TO YOU!",
    nullptr,
    "A RUBY THIEF IN MY WORLD? HOW RUDE.",
    "KEEP YOUR RUBIES. WHERE IS MY SISTER?",
    "FAR BEYOND ME. YOU WILL NEVER PASS.",
    "I HAVE HEARD THAT BEFORE, ZURAV.",
    "THEN HEAR MY WHEEL SING! HA HA HA!",
    nullptr,
    "NO LIGHT REACHES MY CAVE. NOR HOPE.",
    "I BROUGHT MY OWN. LET ME THROUGH.",
    "RIVUDI SAID YOU WOULD NEVER GIVE UP.",
    "SHE WAS RIGHT. I WILL NOT STOP.",
    "THEN THE STORM WILL STOP YOU!",
    nullptr,
    "THE GROUND HERE CRACKS UNDER MY FEET.",
    "IT WILL CRACK UNDER YOURS TOO.",
    "BRAVE WORDS FOR SUCH A SMALL THING.",
    "SMALL THINGS JUMP HIGH. YOU WILL SEE.",
    "COME THEN, AND FALL INTO THE DEEP!",
    nullptr,
    "THE SAND HAS SWALLOWED BRAVER ONES.",
    "ILVIE IS WAITING. I HAVE NO TIME.",
    "YOU HAVE ALL THE TIME OF THE DUNES.",
    "THEN I WILL SPEND IT BEATING YOU.",
    "HEAR ME ROAR, AND WATCH THE SKY FALL!",
    nullptr,
    "ONLY THE WITCH'S SWAMP LIES PAST ME.",
    "THEN YOU ARE THE LAST DOOR. OPEN UP.",
    "I JUMP HIGHER THAN ANY OF MY KIN.",
    "AND I LAND HARDER. READY, VEZOD?",
    "FROM THE CLOUDS I COME! WATCH OUT!",
    nullptr,
    "SO THE LITTLE SISTER CAME AT LAST.",
    "GIVE ILVIE BACK, RIVUDI. NOW.",
    "SHE SLEEPS IN MY SWAMP. FIND HER.",
    "I WILL. NOTHING STOPS ME NOW.",
    "MY SWAMP STOPS EVERYONE. IT RISES!",
    "THEN I WILL RUN FASTER THAN IT.",
    "RUN, AND I WILL CHASE YOU THROUGH IT.",
    "EVERY RUBY I TAKE BREAKS YOUR SPELL.",
    "YOU KNOW THAT? WHO TOLD YOU?",
    "SIX OF YOUR SERVANTS DID. FAREWELL!",
    "THEN CATCH THEM ALL, IF YOU CAN!",
    nullptr,
    // German
    "WER KLETTERT AUF MEINEN BERG? ZURUECK!",
    "ICH BIN VESSA. ICH HOLE ILVIE ZURUECK.",
    "DIE HEXE BEZAHLT MICH FUER DIESEN PASS.",
    "DANN STEHST DU MIR IM WEG. WEG DA!",
    "MEINE KLEINEN HUEPFER ERLEDIGEN DICH!",
    nullptr,
    "EIN RUBINDIEB IN MEINER WELT? FRECH!",
    "WO IST MEINE SCHWESTER, ZURAV?",
    "WEIT HINTER MIR. DU KOMMST NIE VORBEI.",
    "DAS HABE ICH SCHON OFT GEHOERT.",
    "DANN HOER MEIN RAD SINGEN! HA HA HA!",
    nullptr,
    "KEIN LICHT ERREICHT MEINE HOEHLE.",
    "ICH HABE MEIN EIGENES. LASS MICH DURCH.",
    "RIVUDI SAGTE, DU GIBST NIE AUF.",
    "SIE HATTE RECHT. ICH HALTE NICHT AN.",
    "DANN HAELT DICH DER STURM AUF!",
    nullptr,
    "DER BODEN HIER BRICHT UNTER MIR.",
    "ER WIRD AUCH UNTER DIR BRECHEN.",
    "MUTIGE WORTE FUER SO EIN KLEINES DING.",
    "KLEINE DINGE SPRINGEN HOCH. PASS AUF.",
    "KOMM NUR, UND FALL IN DIE TIEFE!",
    nullptr,
    "DER SAND HAT MUTIGERE VERSCHLUCKT.",
    "ILVIE WARTET. ICH HABE KEINE ZEIT.",
    "DU HAST ALLE ZEIT DER DUENEN.",
    "DIE NUTZE ICH, UM DICH ZU SCHLAGEN.",
    "HOER MEIN BRUELLEN! DER HIMMEL FAELLT!",
    nullptr,
    "HINTER MIR LIEGT NUR DER HEXENSUMPF.",
    "DANN BIST DU DIE LETZTE TUER. AUF!",
    "ICH SPRINGE HOEHER ALS MEINE SIPPE.",
    "UND ICH LANDE HAERTER. BEREIT, VEZOD?",
    "AUS DEN WOLKEN KOMME ICH! VORSICHT!",
    nullptr,
    "SO, DIE KLEINE SCHWESTER IST DA.",
    "GIB ILVIE ZURUECK, RIVUDI. SOFORT.",
    "SIE SCHLAEFT IN MEINEM SUMPF. SUCH SIE.",
    "DAS WERDE ICH. NICHTS HAELT MICH AUF.",
    "MEIN SUMPF HAELT JEDEN AUF. ER STEIGT!",
    "DANN LAUFE ICH SCHNELLER ALS ER.",
    "LAUF, UND ICH JAGE DICH HINDURCH.",
    "JEDER RUBIN BRICHT DEINEN ZAUBER.",
    "DAS WEISST DU? WER HAT ES DIR GESAGT?",
    "SECHS DEINER DIENER. LEB WOHL!",
    "DANN SAMMLE SIE ALLE, WENN DU KANNST!",
    nullptr,
    // French
    "QUI GRAVIT MA MONTAGNE? RECULE, PETITE!",
    "JE SUIS VESSA. JE VIENS POUR ILVIE.",
    "LA SORCIERE ME PAIE POUR GARDER LE COL.",
    "ALORS TU ES SUR MA ROUTE. POUSSE-TOI.",
    "MES PETITS SAUTEURS VONT T'AVOIR!",
    nullptr,
    "UNE VOLEUSE DE RUBIS CHEZ MOI? OSEE!",
    "GARDE TES RUBIS. OU EST MA SOEUR?",
    "LOIN DERRIERE MOI. TU NE PASSERAS PAS.",
    "ON ME L'A DEJA DIT, ZURAV.",
    "ALORS ECOUTE CHANTER MA ROUE! HA HA!",
    nullptr,
    "AUCUNE LUMIERE N'ENTRE DANS MA GROTTE.",
    "J'AI LA MIENNE. LAISSE-MOI PASSER.",
    "RIVUDI DISAIT QUE TU NE CEDES JAMAIS.",
    "ELLE AVAIT RAISON. JE NE M'ARRETE PAS.",
    "ALORS L'ORAGE T'ARRETERA!",
    nullptr,
    "LE SOL SE FEND SOUS MES PIEDS.",
    "IL SE FENDRA AUSSI SOUS LES TIENS.",
    "FIERS MOTS POUR UNE SI PETITE CHOSE.",
    "LES PETITES CHOSES SAUTENT HAUT.",
    "VIENS, ET TOMBE DANS L'ABIME!",
    nullptr,
    "LE SABLE A AVALE DE PLUS BRAVES.",
    "ILVIE M'ATTEND. JE N'AI PAS LE TEMPS.",
    "TU AS TOUT LE TEMPS DES DUNES.",
    "ALORS JE LE PASSERAI A TE BATTRE.",
    "ECOUTE MON CRI, ET VOIS LE CIEL TOMBER!",
    nullptr,
    "DERRIERE MOI, IL N'Y A QUE LE MARAIS.",
    "ALORS TU ES LA DERNIERE PORTE. OUVRE!",
    "JE SAUTE PLUS HAUT QUE TOUS LES MIENS.",
    "ET J'ATTERRIS PLUS FORT. PRET, VEZOD?",
    "JE TOMBE DES NUAGES! ATTENTION!",
    nullptr,
    "VOILA ENFIN LA PETITE SOEUR.",
    "RENDS-MOI ILVIE, RIVUDI. TOUT DE SUITE.",
    "ELLE DORT DANS MON MARAIS. TROUVE-LA.",
    "JE LE FERAI. RIEN NE M'ARRETE PLUS.",
    "MON MARAIS ARRETE TOUT. IL MONTE!",
    "ALORS JE COURRAI PLUS VITE QUE LUI.",
    "COURS, ET JE TE POURCHASSERAI!",
    "CHAQUE RUBIS BRISE TON SORTILEGE.",
    "TU LE SAIS? QUI TE L'A DIT?",
    "SIX DE TES SERVITEURS. ADIEU!",
    "ALORS PRENDS-LES TOUS, SI TU PEUX!",
    nullptr,
    // Spanish
    "QUIEN SUBE A MI MONTANA? VUELVE ATRAS!",
    "SOY VESSA. VENGO A POR ILVIE.",
    "LA BRUJA ME PAGA POR GUARDAR EL PASO.",
    "ENTONCES ESTORBAS. APARTATE.",
    "MIS SALTARINES SE OCUPARAN DE TI!",
    nullptr,
    "UNA LADRONA DE RUBIES? QUE DESCARO.",
    "QUEDATE TUS RUBIES. DONDE ESTA ILVIE?",
    "LEJOS DE AQUI. NUNCA PASARAS.",
    "ESO YA LO HE OIDO ANTES, ZURAV.",
    "PUES OYE CANTAR MI RUEDA! JA JA JA!",
    nullptr,
    "NINGUNA LUZ LLEGA A MI CUEVA.",
    "TRAIGO LA MIA. DEJAME PASAR.",
    "RIVUDI DIJO QUE NUNCA TE RENDIRIAS.",
    "TENIA RAZON. NO ME VOY A PARAR.",
    "ENTONCES LA TORMENTA TE PARARA!",
    nullptr,
    "EL SUELO SE AGRIETA BAJO MIS PIES.",
    "TAMBIEN SE AGRIETARA BAJO LOS TUYOS.",
    "MUCHO VALOR PARA ALGO TAN PEQUENO.",
    "LO PEQUENO SALTA ALTO. YA VERAS.",
    "VEN, Y CAE AL ABISMO!",
    nullptr,
    "LA ARENA TRAGO A OTROS MAS VALIENTES.",
    "ILVIE ME ESPERA. NO TENGO TIEMPO.",
    "TIENES TODO EL TIEMPO DE LAS DUNAS.",
    "PUES LO USARE PARA VENCERTE.",
    "OYE MI RUGIDO, Y MIRA CAER EL CIELO!",
    nullptr,
    "TRAS DE MI SOLO ESTA EL PANTANO.",
    "ENTONCES ERES LA ULTIMA PUERTA. ABRE!",
    "SALTO MAS ALTO QUE TODOS LOS MIOS.",
    "Y YO CAIGO MAS FUERTE. LISTO, VEZOD?",
    "DESDE LAS NUBES LLEGO! CUIDADO!",
    nullptr,
    "ASI QUE LA HERMANITA HA LLEGADO.",
    "DEVUELVEME A ILVIE, RIVUDI. YA.",
    "DUERME EN MI PANTANO. BUSCALA.",
    "LO HARE. NADA ME DETIENE YA.",
    "MI PANTANO DETIENE A TODOS. SUBE!",
    "ENTONCES CORRERE MAS QUE EL.",
    "CORRE, Y TE PERSEGUIRE POR EL.",
    "CADA RUBI ROMPE TU HECHIZO.",
    "LO SABES? QUIEN TE LO DIJO?",
    "SEIS DE TUS SIRVIENTES. ADIOS!",
    "PUES COGELOS TODOS, SI PUEDES!",
    nullptr,
};
// clang-format on

constexpr int GLYPH_FIRST = 32;
constexpr int GLYPH_LAST = 90;
constexpr int SPEAKER_GAP = 12;

static int dialogue_language() {
    return language >= 0 && language < BOSS_DIALOGUE_LANGUAGES ? language : 0;
}

static const char* dialogue_entry(int n) {
    if (n < 0 || n >= BOSS_DIALOGUE_ENTRIES) return nullptr;
    return boss_dialogue[dialogue_language() * BOSS_DIALOGUE_ENTRIES + n];
}

int find_boss_dialogue(int n) {
    if (n <= 0) return 0;
    int ends = 0;
    for (int entry = 2; entry < BOSS_DIALOGUE_ENTRIES - 1; entry++) {
        if (dialogue_entry(entry) != nullptr) continue;
        if (++ends == n) return entry + 1;
    }
    return 0;
}

const char* boss_dialogue_text() {
    return dialogue_entry(boss_dialogue_line);
}

void draw_boss_dialogue_line() {
    const char* text = boss_dialogue_text();
    SDL_Surface** glyphs = font_glyphs[0];
    if (!text || !glyphs || !glyphs[0] || !screen) return;
    const int length = int(std::strlen(text));
    const bool boss_speaks = (boss_dialogue_line & 1) == 0;
    // The boss stands on the right of its arena; the last boss chases from the left.
    const bool on_right = boss_speaks != (boss_index == RIVUDI);
    int x = on_right ? 312 - 8 * length : 8;
    const int y = (boss_speaks ? boss.y : player.y) - SPEAKER_GAP;
    const int glyph_count = count_frames(glyphs);
    SDL_Rect source = {0, 0, Uint16(glyphs[0]->w), Uint16(glyphs[0]->h)};
    for (int i = 0; i < length && x < SCREEN_W; i++, x += SMALL_GLYPH_ADVANCE) {
        const int c = static_cast<unsigned char>(text[i]);
        if (x < -7 || c < GLYPH_FIRST || c > GLYPH_LAST || c - GLYPH_FIRST >= glyph_count) continue;
        SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
        SDL_Rect copy = source;
        SDL_UpperBlit(glyphs[c - GLYPH_FIRST], &copy, screen, &to);
    }
}
