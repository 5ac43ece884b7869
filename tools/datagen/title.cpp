// The "title" archive: the big font, the result banners, the scroll strip, the title
// picture, the publisher's logo and mascot, and the language flags.
#include "canvas.h"
#include "dataset.h"

std::vector<ZdaEntry> make_title_entries() {
    return {};
}
