#include "screens/game_flow.h"

// The title and game flow run here. Until they do, the program goes from start-up straight
// to the shutdown.
void run_game_flow() {}
