// The game flow: the title, the worlds and their stages, the story, the ending and the
// hiscore entry, until the player chooses EXIT.
#pragma once

void run_game_flow();
