// The lines the boss and the heroine exchange before each boss fight, and their drawing.
#include "gameplay/boss_dialogue.h"

#include <cstring>

#include "gameplay/boss.h"
#include "gameplay/boss_data.h"
#include "gameplay/player.h"
#include "platform/font.h"
#include "platform/settings.h"

// An entry index into the current language's block; its parity picks the speaker when drawing.
// Each dialogue below has an odd number of lines, so with its terminator it fills an even number
// of entries and every dialogue starts on an even index: 0, 6, 12, 18, 24, 30, 36.
int boss_dialogue_line = 0;

// Seven dialogues per language in boss order, each ended by none; the boss speaks first and
// the speakers alternate. Every line keeps a margin of 8 pixels at both screen edges (at most
// 38 characters), and the heroine's lines are short enough to end before the boss: at the
// start of each arena she stands at the left, and her line runs from x 8 towards the boss.
// clang-format off
const char* const boss_dialogue[LANGUAGE_COUNT * BOSS_DIALOGUE_ENTRIES] = {
    // English
    "WHO CLIMBS MY MOUNTAIN? GO BACK, GIRL!",
    "I AM VESSA. I COME FOR ILVIE.",
    "THE WITCH PAYS ME TO GUARD THIS PASS.",
    "THEN YOU ARE IN MY WAY. MOVE!",
    "MY LITTLE HOPPERS WILL SEE TO YOU!",
    nullptr,
    "A RUBY THIEF IN MY WORLD? HOW RUDE.",
    "KEEP THEM. WHERE IS MY SISTER?",
    "FAR BEYOND ME. YOU WILL NEVER PASS.",
    "I'VE HEARD THAT BEFORE, ZURAV.",
    "THEN HEAR MY WHEEL SING! HA HA HA!",
    nullptr,
    "NO LIGHT REACHES MY CAVE. NOR HOPE.",
    "I BROUGHT MY OWN. LET ME BY.",
    "RIVUDI SAID YOU WOULD NEVER GIVE UP.",
    "SHE WAS RIGHT. I WON'T STOP.",
    "THEN THE STORM WILL STOP YOU!",
    nullptr,
    "THE GROUND HERE CRACKS UNDER MY FEET.",
    "IT WILL CRACK UNDER YOURS.",
    "BRAVE WORDS FOR SUCH A SMALL THING.",
    "SMALL THINGS JUMP HIGH!",
    "COME THEN, AND FALL INTO THE DEEP!",
    nullptr,
    "THE SAND HAS SWALLOWED BRAVER ONES.",
    "ILVIE WAITS. I HAVE NO TIME.",
    "YOU HAVE ALL THE TIME OF THE DUNES.",
    "THEN I'LL USE IT TO BEAT YOU.",
    "HEAR ME ROAR, AND WATCH THE SKY FALL!",
    nullptr,
    "ONLY THE WITCH'S SWAMP LIES PAST ME.",
    "YOU ARE THE LAST DOOR. OPEN!",
    "I JUMP HIGHER THAN ANY OF MY KIN.",
    "I LAND HARDER. READY, VEZOD?",
    "FROM THE CLOUDS I COME! WATCH OUT!",
    nullptr,
    "SO THE LITTLE SISTER CAME AT LAST.",
    "GIVE HER BACK, RIVUDI. NOW.",
    "SHE SLEEPS IN MY SWAMP. FIND HER.",
    "I WILL. NOTHING STOPS ME.",
    "MY SWAMP STOPS EVERYONE. IT RISES!",
    "THEN I WILL OUTRUN IT.",
    "RUN, AND I WILL CHASE YOU THROUGH IT.",
    "EACH RUBY BREAKS THE SPELL.",
    "YOU KNOW THAT? WHO TOLD YOU?",
    "SIX SERVANTS DID. FAREWELL!",
    "THEN CATCH THEM ALL, IF YOU CAN!",
    nullptr,
    // German
    "WER KLETTERT AUF MEINEN BERG? ZURUECK!",
    "ICH BIN VESSA. ICH HOL ILVIE.",
    "ICH HUETE DIESEN PASS FUER DIE HEXE.",
    "DANN GEH MIR AUS DEM WEG!",
    "MEINE KLEINEN HUEPFER ERLEDIGEN DICH!",
    nullptr,
    "EIN RUBINDIEB IN MEINER WELT? FRECH!",
    "WO IST MEINE SCHWESTER, ZURAV?",
    "WEIT HINTER MIR. DU KOMMST NIE VORBEI.",
    "DAS HABE ICH SCHON OFT GEHOERT.",
    "DANN HOER MEIN RAD SINGEN! HA HA HA!",
    nullptr,
    "KEIN LICHT ERREICHT MEINE HOEHLE.",
    "ICH HABE MEINS DABEI. WEG DA!",
    "RIVUDI SAGTE, DU GIBST NIE AUF.",
    "STIMMT. ICH GEBE NIE AUF.",
    "DANN HAELT DICH DER STURM AUF!",
    nullptr,
    "DER BODEN HIER BRICHT UNTER MIR.",
    "AUCH UNTER DIR BRICHT ER.",
    "MUTIGE WORTE FUER SO EIN KLEINES DING.",
    "KLEINE DINGE SPRINGEN HOCH!",
    "KOMM NUR, UND FALL IN DIE TIEFE!",
    nullptr,
    "DER SAND HAT MUTIGERE VERSCHLUCKT.",
    "ILVIE WARTET. KEINE ZEIT!",
    "DU HAST ALLE ZEIT DER DUENEN.",
    "DANN NUTZE ICH SIE GEGEN DICH.",
    "HOER MEIN BRUELLEN! DER HIMMEL FAELLT!",
    nullptr,
    "HINTER MIR LIEGT NUR DER HEXENSUMPF.",
    "DU BIST DIE LETZTE TUER. AUF!",
    "ICH SPRINGE HOEHER ALS MEINE SIPPE.",
    "ICH LANDE HAERTER. BEREIT?",
    "AUS DEN WOLKEN KOMME ICH! VORSICHT!",
    nullptr,
    "SO, DIE KLEINE SCHWESTER IST DA.",
    "GIB SIE HER, RIVUDI. JETZT!",
    "SIE SCHLAEFT IM SUMPF. SUCH SIE DOCH.",
    "NICHTS HAELT MICH MEHR AUF.",
    "MEIN SUMPF HAELT JEDEN AUF. ER STEIGT!",
    "DANN LAUFE ICH SCHNELLER.",
    "LAUF, UND ICH JAGE DICH HINDURCH.",
    "RUBINE BRECHEN DEN ZAUBER.",
    "DAS WEISST DU? WER HAT ES DIR GESAGT?",
    "SECHS DEINER DIENER. ADIEU!",
    "DANN SAMMLE SIE ALLE, WENN DU KANNST!",
    nullptr,
    // French
    "QUI GRAVIT MA MONTAGNE? FILE, PETITE!",
    "JE SUIS VESSA, SOEUR D'ILVIE.",
    "JE GARDE CE COL POUR LA SORCIERE.",
    "ALORS ECARTE-TOI DE MA ROUTE.",
    "MES PETITS SAUTEURS VONT T'AVOIR!",
    nullptr,
    "UNE VOLEUSE DE RUBIS CHEZ MOI? OSEE!",
    "GARDE-LES. OU EST MA SOEUR?",
    "LOIN DERRIERE MOI. TU NE PASSERAS PAS.",
    "ON ME L'A DEJA DIT, ZURAV.",
    "ALORS ECOUTE CHANTER MA ROUE! HA HA!",
    nullptr,
    "AUCUNE LUMIERE N'ENTRE DANS MA GROTTE.",
    "J'AI LA MIENNE. PLACE!",
    "RIVUDI DISAIT QUE TU NE CEDES JAMAIS.",
    "C'EST VRAI. JE TIENS BON.",
    "ALORS L'ORAGE T'ARRETERA!",
    nullptr,
    "LE SOL SE FEND SOUS MES PIEDS.",
    "ET SOUS LES TIENS AUSSI.",
    "DE GRANDS MOTS POUR SI PETITE CHOSE.",
    "LES PETITES SAUTENT HAUT!",
    "VIENS, ET TOMBE DANS L'ABIME!",
    nullptr,
    "LE SABLE A AVALE DE PLUS BRAVES.",
    "ILVIE M'ATTEND. PAS LE TEMPS!",
    "TU AS TOUT LE TEMPS DES DUNES.",
    "JE LE PASSERAI A TE BATTRE.",
    "ECOUTE MON CRI ET VOIS LE CIEL TOMBER!",
    nullptr,
    "DERRIERE MOI, IL N'Y A QUE LE MARAIS.",
    "DERNIERE PORTE, ALORS. OUVRE!",
    "JE SAUTE PLUS HAUT QUE TOUS LES MIENS.",
    "J'ATTERRIS PLUS FORT. PRET?",
    "JE TOMBE DES NUAGES! ATTENTION!",
    nullptr,
    "VOILA ENFIN LA PETITE SOEUR.",
    "RENDS-LA-MOI, RIVUDI. VITE!",
    "ELLE DORT DANS MON MARAIS. TROUVE-LA.",
    "RIEN NE M'ARRETE PLUS.",
    "MON MARAIS ARRETE TOUT. IL MONTE!",
    "ALORS JE COURRAI PLUS VITE.",
    "COURS, ET JE TE POURCHASSERAI!",
    "LES RUBIS BRISENT TON SORT.",
    "TU LE SAIS? QUI TE L'A DIT?",
    "SIX DE TES SBIRES. ADIEU!",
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
    "QUEDATELOS. DONDE ESTA ILVIE?",
    "LEJOS DE AQUI. NUNCA PASARAS.",
    "ESO YA LO HE OIDO ANTES, ZURAV.",
    "PUES OYE CANTAR MI RUEDA! JA JA JA!",
    nullptr,
    "NINGUNA LUZ LLEGA A MI CUEVA.",
    "TRAIGO LA MIA. DEJAME PASAR.",
    "RIVUDI DIJO QUE NUNCA TE RENDIRIAS.",
    "TENIA RAZON. NO ME PARARE.",
    "ENTONCES LA TORMENTA TE PARARA!",
    nullptr,
    "EL SUELO SE AGRIETA BAJO MIS PIES.",
    "Y BAJO LOS TUYOS TAMBIEN.",
    "MUCHO VALOR PARA ALGO TAN PEQUENO.",
    "LO PEQUENO SALTA ALTO!",
    "VEN, Y CAE AL ABISMO!",
    nullptr,
    "LA ARENA TRAGO A OTROS MAS VALIENTES.",
    "ILVIE ESPERA. NO HAY TIEMPO.",
    "TIENES TODO EL TIEMPO DE LAS DUNAS.",
    "PUES LO USARE PARA VENCERTE.",
    "OYE MI RUGIDO, Y MIRA CAER EL CIELO!",
    nullptr,
    "TRAS DE MI SOLO ESTA EL PANTANO.",
    "ERES LA ULTIMA PUERTA. ABRE!",
    "SALTO MAS ALTO QUE TODOS LOS MIOS.",
    "YO CAIGO MAS FUERTE. LISTO?",
    "DESDE LAS NUBES LLEGO! CUIDADO!",
    nullptr,
    "ASI QUE LA HERMANITA HA LLEGADO.",
    "DEVUELVEMELA, RIVUDI. YA.",
    "DUERME EN MI PANTANO. BUSCALA.",
    "LO HARE. NADA ME DETIENE.",
    "MI PANTANO DETIENE A TODOS. SUBE!",
    "PUES CORRERE MAS QUE EL.",
    "CORRE, Y TE PERSEGUIRE POR EL.",
    "CADA RUBI ROMPE TU HECHIZO.",
    "LO SABES? QUIEN TE LO DIJO?",
    "SEIS ESBIRROS TUYOS. ADIOS!",
    "PUES COGELOS TODOS, SI PUEDES!",
    nullptr,
};
// clang-format on

constexpr int SPEAKER_GAP = 12;

// Any language outside the table falls back to block 0, the English lines, so an out-of-range
// setting still shows text.
static int dialogue_language() {
    return language >= 0 && language < LANGUAGE_COUNT ? language : 0;
}

// n is checked against one language's block before the language offset is added, so it never
// reaches another language's lines.
static const char* dialogue_entry(int n) {
    if (n < 0 || n >= BOSS_DIALOGUE_ENTRIES) return nullptr;
    // Language-major layout: entry 6 of language 2 is at 2 * 48 + 6 = 102.
    return boss_dialogue[dialogue_language() * BOSS_DIALOGUE_ENTRIES + n];
}

// Counts terminators and returns the entry after the n-th: in the table above n = 1 finds the end
// at 5 and returns 6, and n = 6 returns 36. The loop stops before the last entry, so n of 7 or
// more finds no match and falls back to 0, the first dialogue.
int find_boss_dialogue(int n) {
    // The first dialogue begins at entry 0 with no terminator before it, so it needs no search.
    if (n <= 0) return 0;
    int ends = 0;
    // Entries 0 and 1 are the first dialogue's opening lines, so the search starts at 2.
    for (int entry = 2; entry < BOSS_DIALOGUE_ENTRIES - 1; entry++) {
        if (dialogue_entry(entry) != nullptr) continue;
        // The pre-increment counts this terminator before comparing, so the first terminator
        // matches n = 1.
        if (++ends == n) return entry + 1;
    }
    return 0;
}

// Returns null on a terminator as well as past the block, which is how the end of a dialogue
// shows.
const char* boss_dialogue_text() {
    return dialogue_entry(boss_dialogue_line);
}

void draw_boss_dialogue_line() {
    const char* text = boss_dialogue_text();
    // Nothing is drawn on a terminator, so calling this after the dialogue has ended is harmless.
    if (!text) return;
    const int length = int(std::strlen(text));
    // Even entries are the boss's because every dialogue starts on an even entry.
    const bool boss_speaks = (boss_dialogue_line & 1) == 0;
    // The boss stands on the right of its arena; the last boss chases from the left.
    const bool on_right = boss_speaks != (boss_index == RIVUDI);
    // Right-hand lines end at x 312, 8 pixels short of the right edge by the table's margin rule:
    // a line of length characters starts at 312 - SMALL_GLYPH_ADVANCE * length. Left-hand lines
    // always start at x 8.
    const int x = on_right ? 312 - SMALL_GLYPH_ADVANCE * length : 8;
    // The text goes SPEAKER_GAP pixels above the speaker's y: a boss at y 100 gets its line at y
    // 88.
    const int y = (boss_speaks ? boss.y : player.y) - SPEAKER_GAP;
    draw_small_text(text, x, y, 0);
}
