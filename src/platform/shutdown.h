// The end of the program: everything start-up made is released in a fixed order.
#pragma once

// Closes the archives and the pad, frees the surfaces and buffers, closes the mixer, quits
// SDL and closes the timer. Returns the program's exit status, 0.
int shutdown_game();
