// The AIs of VORUVOD, VAZEDOR and VEZOD, called by update_boss_ai on every frame between
// animation steps and on the step that ends a pose.
#pragma once

void update_boss3();  // VORUVOD
void update_boss4();  // VAZEDOR
void update_boss5();  // VEZOD
