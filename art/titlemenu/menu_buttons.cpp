/*
 * Copies the patch of title picture behind a button, then paints the labelled plaque over it; the
 * copy must come first or it would cover the plaque.
 */
#include "art/titlemenu/menu_buttons.h"

#include "art/titlemenu/menu_palette.h"
#include "art/paint/plaque.h"
#include "art/titlemenu/title_layout.h"

namespace brim::art::titlemenu {

namespace {

constexpr const char* LABELS[] = {"Spielen", "Anleitung", "Mitwirkende"};

}  // namespace

Canvas draw_button(int i, const Canvas& title_picture, const Palette& pal) {
    Canvas c(BUTTON_WIDTH, BUTTON_HEIGHT, 0);
    for (int y = 0; y < BUTTON_HEIGHT; ++y) {
        // Screen row to picture row; from HEIGHT on there is no picture left to read.
        const int row = BUTTON_TOP + y - BAND_TOP;
        for (int x = 0; x < BUTTON_WIDTH; ++x) {
            c.set(x, y, row < HEIGHT ? title_picture.at(button_left(i) + x, row) : 0);
        }
    }
    paint_plaque(c, pal, {BRASS, PLANK}, 0, 0, BUTTON_WIDTH, BUTTON_HEIGHT, LABELS[i], {Font::TextBold, 13.0, 0.2, true});
    return c;
}

}  // namespace brim::art::titlemenu
