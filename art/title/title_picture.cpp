/*
 * Paints three layers onto one canvas, back to front: later calls overwrite earlier ones, so order
 * matters.
 */
#include "art/title/title_picture.h"

#include "art/menu/menu_palette.h"
#include "art/title/title_layout.h"

namespace brim::art::title {

Canvas draw_title_picture() {
    Canvas c(WIDTH, HEIGHT, SKY.first);
    paint_sky_and_bay(c);
    paint_harbour(c);
    paint_lettering(c);
    return c;
}

}  // namespace brim::art::title
