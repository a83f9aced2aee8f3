// The brig at anchor in the middle of the bay, between us and the setting sun: its sails glow
// where the sun shines through them, its hull is dark against the glitter.
#include <algorithm>
#include <cmath>

#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/title_layout.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

constexpr double DECK = WATERLINE - 7.0;

// A square sail hanging from its yard, seen from behind the sun: a darker rim, the cloth
// bellying out lighter in the middle, its seams across it, the sun shining through its right.
void paint_sail(Canvas& c, double mast_x, double top, double bottom, double half_top, double half_bottom) {
    const Vec2 outline[] = {{mast_x - half_top, top},
                            {mast_x + half_top, top},
                            {mast_x + half_bottom + 1.0, bottom},
                            {mast_x - half_bottom + 1.0, bottom - 1.0}};
    c.fill_polygon(outline, shaded(WALL, 0.08));
    const Vec2 cloth[] = {{mast_x - half_top + 1, top + 1},
                          {mast_x + half_top - 1, top + 1},
                          {mast_x + half_bottom, bottom - 1.0},
                          {mast_x - half_bottom + 2.0, bottom - 2.0}};
    c.fill_polygon(cloth, [=](int x, int y) {
        const double u = (x + 0.5 - mast_x) / half_bottom;
        const double v = (y + 0.5 - top) / (bottom - top);
        // Few, broad tones: the shadowed left, the lit belly, the glowing right edge.
        const double belly = (1 - u * u) * std::sin(0.4 + v * 2.4);
        const double tone = 0.42 + 0.16 * belly + 0.18 * std::max(0.0, u) - 0.06 * v;
        return ramp_colour(WALL, std::round(tone * 9.0) / 9.0, x, y);
    });
    c.line({mast_x - half_top - 1, top}, {mast_x + half_top + 1, top}, 1.0, shaded(WOOD, 0.25));  // the yard
}

}  // namespace

void paint_ship(Canvas& c) {
    // The reflection first: a dark, broken copy of the hull below it.
    for (int y = WATERLINE; y < QUAY_TOP; ++y) {
        const double half = 34.0 - (y - WATERLINE) * 2.2;
        for (int x = static_cast<int>(SHIP_X - half); x < SHIP_X + half; ++x) {
            if (std::sin(y * 2.0 + x * 0.3) > -0.25) {
                c.set(x, y, ramp_colour(SEA, 0.06 + 0.07 * pixel_noise(x, y, 401), x, y));
            }
        }
    }
    const Vec2 hull[] = {{SHIP_X - 38, DECK - 3}, {SHIP_X - 30, DECK},      {SHIP_X + 30, DECK},
                         {SHIP_X + 40, DECK - 4}, {SHIP_X + 33, WATERLINE}, {SHIP_X - 33, WATERLINE}};
    c.fill_polygon(hull, [](int x, int y) {
        const bool strake = (y - static_cast<int>(DECK)) % 3 == 2;
        return ramp_colour(WOOD, 0.12 + 0.12 * (x - SHIP_X + 40) / 80.0 - (strake ? 0.06 : 0.0), x, y);
    });
    c.line({SHIP_X - 38, DECK - 3}, {SHIP_X - 30, DECK - 0.5}, 1.0, shaded(WOOD, 0.5));
    c.line({SHIP_X - 30, DECK - 0.5}, {SHIP_X + 30, DECK - 0.5}, 1.0, shaded(WOOD, 0.45));
    c.line({SHIP_X + 30, DECK - 0.5}, {SHIP_X + 40, DECK - 4}, 1.0, shaded(GOLD, 0.6));  // gilded bow
    c.line({SHIP_X - 31, DECK + 3}, {SHIP_X + 33, DECK + 3}, 1.0, shaded(GOLD, 0.45));    // a stripe of paint
    for (double x = SHIP_X - 24; x < SHIP_X + 28; x += 8) {
        c.fill_rect(static_cast<int>(x), static_cast<int>(DECK) + 1, static_cast<int>(x) + 2,
                    static_cast<int>(DECK) + 2, shaded(LAMP, 0.7));  // lit ports
    }
    c.fill_rect(static_cast<int>(SHIP_X) - 38, static_cast<int>(DECK) - 7, static_cast<int>(SHIP_X) - 31,
                static_cast<int>(DECK) - 3, shaded(WOOD, 0.2));  // the stern castle
    c.set(static_cast<int>(SHIP_X) - 36, static_cast<int>(DECK) - 6, ramp_colour(LAMP, 0.9, 0, 0));
    c.line({SHIP_X + 40, DECK - 4}, {SHIP_X + 54, DECK - 10}, 1.0, shaded(WOOD, 0.25));  // bowsprit

    // Masts, rigging, sails.
    c.line({FOREMAST_X, DECK}, {FOREMAST_X, double(FOREMAST_TOP)}, 1.0, shaded(WOOD, 0.2));
    c.line({MAINMAST_X, DECK}, {MAINMAST_X, double(MAINMAST_TOP)}, 1.0, shaded(WOOD, 0.2));
    c.line({SHIP_X - 30, DECK - 6}, {SHIP_X - 30, DECK - 22}, 1.0, shaded(WOOD, 0.2));  // mizzen
    const auto rope = shaded(INK, 0.9);
    c.line({FOREMAST_X, double(FOREMAST_TOP)}, {SHIP_X + 54, DECK - 10}, 1.0, rope);
    c.line({MAINMAST_X, double(MAINMAST_TOP)}, {FOREMAST_X, double(FOREMAST_TOP) + 2}, 1.0, rope);
    c.line({MAINMAST_X, double(MAINMAST_TOP)}, {SHIP_X + 28, DECK}, 1.0, rope);
    c.line({FOREMAST_X, double(FOREMAST_TOP)}, {SHIP_X - 28, DECK - 1}, 1.0, rope);
    c.line({SHIP_X - 30, DECK - 22}, {FOREMAST_X - 1, DECK - 6}, 1.0, rope);
    const Vec2 jib_rim[] = {{FOREMAST_X + 2, FOREMAST_TOP + 3.0}, {SHIP_X + 44, DECK - 8}, {FOREMAST_X + 14, DECK - 7}};
    c.fill_polygon(jib_rim, shaded(WALL, 0.08));
    const Vec2 jib[] = {{FOREMAST_X + 3, FOREMAST_TOP + 6.0}, {SHIP_X + 40, DECK - 8}, {FOREMAST_X + 14, DECK - 8}};
    c.fill_polygon(jib, [](int x, int y) {
        return ramp_colour(WALL, std::round((0.4 + 0.01 * (x - FOREMAST_X)) * 9.0) / 9.0, x, y);
    });
    const Vec2 spanker[] = {{SHIP_X - 29, DECK - 21}, {SHIP_X - 29, DECK - 6}, {SHIP_X - 39, DECK - 6}};
    c.fill_polygon(spanker, [](int x, int y) {
        return ramp_colour(WALL, std::round((0.3 + 0.02 * (x - SHIP_X + 40)) * 9.0) / 9.0, x, y);
    });
    paint_sail(c, FOREMAST_X, FOREMAST_TOP + 3.0, FOREMAST_TOP + 12.0, 6.0, 8.0);
    paint_sail(c, FOREMAST_X, FOREMAST_TOP + 14.0, DECK - 5.0, 9.0, 11.0);
    paint_sail(c, MAINMAST_X, MAINMAST_TOP + 3.0, MAINMAST_TOP + 13.0, 7.0, 9.0);
    paint_sail(c, MAINMAST_X, MAINMAST_TOP + 15.0, DECK - 5.0, 10.0, 12.0);
    // Foam along the waterline.
    for (int x = static_cast<int>(SHIP_X) - 33; x < SHIP_X + 34; ++x) {
        if (pixel_noise(x, 0, 402) > 0.5) c.set(x, WATERLINE, ramp_colour(WHITE, 0.3, x, WATERLINE));
    }
}

}  // namespace brim::art::titlemenu
