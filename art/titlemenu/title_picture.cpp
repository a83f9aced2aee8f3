/*
 * Paints the picture from back to front, so the harbour covers the bay and the lettering comes
 * last.
 */
#include "art/titlemenu/title_picture.h"

#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/title_layout.h"

namespace brim::art::titlemenu {

Canvas draw_title_picture() {
    Canvas c(WIDTH, HEIGHT, SKY.first);
    paint_sky_and_bay(c);
    paint_harbour(c);
    paint_lettering(c);
    return c;
}

}  // namespace brim::art::titlemenu
