// The "sprites" archive: the sprite sheet, the small font, the star, the checkpoint and the
// liquid textures.
#include "canvas.h"
#include "dataset.h"

std::vector<ZdaEntry> make_sprite_entries() {
    return {};
}
