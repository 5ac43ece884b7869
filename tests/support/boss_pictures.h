// Stand-in boss pictures for stage runs on a data set that has no boss art yet: every frame is
// a body block with a head on top, in the boss's own colours, and masks that match it (the
// head is the weak spot; the last boss has none).
#pragma once

// In the working directory's data folder (which must not be the shared data set): adds the
// boss pictures and weapon strips that "boss.zda" lacks and "wave" to "sprites.zda", and reopens
// the archive slots it changed. Returns true when it supplied any stand-in.
bool supply_stand_in_boss_pictures();
// Points boss_mask_set at masks that match the stand-in pictures of the current boss.
void use_stand_in_boss_masks();
