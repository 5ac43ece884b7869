// The program: start-up, the choice after loading, the game flow and the shutdown.
#pragma once

int run_game(int argc, char** argv);
