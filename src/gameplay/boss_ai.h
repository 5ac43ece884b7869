// Each boss's own AI, in the files of the bosses that share their ways: ZIDEDA and RIVUDI,
// ZURAV and ZAVUZUV, and VORUVOD, VAZEDOR and VEZOD.
#pragma once

#include "gameplay/boss_ai_06.h"
#include "gameplay/boss_ai_12.h"
#include "gameplay/boss_ai_345.h"
