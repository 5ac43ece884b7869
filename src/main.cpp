/*
 * Starts the game by passing the command line to run_game.
 */
#include "screens/entry.h"

int main(int argc, char** argv) {
    return run_game(argc, argv);
}
