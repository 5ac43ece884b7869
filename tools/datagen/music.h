// The instruments every song shares, numbered as the modules number them.
#pragma once
#include <vector>

#include "xm_writer.h"

enum Instrument {
    INS_PULSE = 1,  // thin pulse lead
    INS_SQUARE,     // hollow square lead
    INS_BRASS,      // bright saw
    INS_FLUTE,      // nearly pure tone
    INS_MALLET,     // wooden bar, dies away by itself
    INS_PAD,        // soft organ chord voice
    INS_BASS,       // round triangle bass
    INS_PLUCK,      // plucked saw bass
    INS_KICK,       // drums: one-shot samples played on C-4
    INS_SNARE,
    INS_HAT,
    INS_SHAKER,
    INS_TOM,
    INS_CRASH,
};

// Instrument i of a song is element i - 1.
const std::vector<XmInstrument>& instrument_bank();
