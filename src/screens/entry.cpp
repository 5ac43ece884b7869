#include "screens/entry.h"

int run_game(int, char**) { return 0; }
