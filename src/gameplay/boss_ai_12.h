// The AIs of ZURAV and ZAVUZUV, called by update_boss_ai on every frame between animation
// steps and on the step that ends a pose.
#pragma once

void update_boss1();  // ZURAV
void update_boss2();  // ZAVUZUV
