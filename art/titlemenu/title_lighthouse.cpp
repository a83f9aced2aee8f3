// The lighthouse on its rocks at the left of the bay, lit by the low sun on the right.
#include <algorithm>
#include <cmath>

#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/title_layout.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

// Boulders piled up under the tower: each a half ellipse standing on the water.
struct Boulder {
    double cx, top, rx;
};
constexpr Boulder BOULDERS[] = {
    {40, 74, 30}, {8, 82, 16}, {70, 83, 17}, {90, 91, 10}, {24, 88, 12}, {54, 90, 12},
};
constexpr double ROCK_FOOT = QUAY_TOP;

// The boulder in front at (x, y), or nullptr; in front is the one whose face is nearest the
// viewer there, the lower ones.
const Boulder* boulder_at(double x, double y) {
    const Boulder* best = nullptr;
    for (const Boulder& b : BOULDERS) {
        const double dx = (x - b.cx) / b.rx;
        const double dy = (y - ROCK_FOOT) / (ROCK_FOOT - b.top);
        if (dx * dx + dy * dy <= 1.0 && (!best || b.top > best->top)) best = &b;
    }
    return best;
}

double rock_top(int x) {
    for (int y = 0; y < QUAY_TOP; ++y) {
        if (boulder_at(x + 0.5, y + 0.5)) return y;
    }
    return QUAY_TOP;
}

void paint_rocks(Canvas& c) {
    for (int y = 0; y < QUAY_TOP; ++y) {
        for (int x = 0; x < 110; ++x) {
            const Boulder* b = boulder_at(x + 0.5, y + 0.5);
            if (!b) continue;
            // A rounded face lit by the low sun on the right, broken into facets.
            const double nx = (x + 0.5 - b->cx) / b->rx;
            const double ny = (y + 0.5 - ROCK_FOOT) / (ROCK_FOOT - b->top);
            const double facet = std::floor(smooth_noise(x, y, 4.0, 302) * 4.0) / 4.0;
            double lit = 0.22 + 0.3 * nx - 0.25 * ny - 0.1 + 0.18 * facet;
            const bool edge = !boulder_at(x + 0.5, y - 0.5) || boulder_at(x + 0.5, y - 0.5) != b;
            if (edge) lit += 0.25;  // the sunlit rim of each stone
            if (boulder_at(x + 1.5, y + 0.5) != b && boulder_at(x + 1.5, y + 0.5)) lit = 0.02;  // a crevice
            uint8_t colour = ramp_colour(STONE, lit, x, y);
            if (y >= WATERLINE + 4 && pixel_noise(x, y, 303) > 0.45) {
                colour = ramp_colour(GREEN, 0.1 + 0.12 * pixel_noise(x, y, 304), x, y);  // weed at the water
            }
            c.set(x, y, colour);
        }
    }
}

}  // namespace

void paint_lighthouse(Canvas& c) {
    paint_rocks(c);
    const double base = rock_top(static_cast<int>(LIGHT_X)) + 2.0;
    const double top = LIGHT_Y + 6.0;
    const Vec2 tower[] = {{LIGHT_X - 4.0, top}, {LIGHT_X + 4.0, top}, {LIGHT_X + 6.5, base}, {LIGHT_X - 6.5, base}};
    c.fill_polygon(tower, [=](int x, int y) {
        const double half = 4.0 + 2.5 * (y - top) / (base - top);
        const double u = (x + 0.5 - (LIGHT_X - half)) / (2 * half);
        const double light = 0.15 + 0.75 * u;
        const bool band = ((y - static_cast<int>(top)) / 6) % 2 == 1;
        return band ? ramp_colour(ROOF, light * 0.9 + 0.1, x, y) : ramp_colour(WALL, light + 0.1, x, y);
    });
    // A small door and a window slit.
    c.fill_rect(static_cast<int>(LIGHT_X) - 1, static_cast<int>(base) - 6, static_cast<int>(LIGHT_X) + 2,
                static_cast<int>(base), shaded(WOOD, 0.2));
    c.fill_rect(static_cast<int>(LIGHT_X), static_cast<int>(top) + 9, static_cast<int>(LIGHT_X) + 1,
                static_cast<int>(top) + 12, shaded(LAMP, 0.5));
    // The gallery, the lantern and its cap.
    c.fill_rect(static_cast<int>(LIGHT_X) - 6, static_cast<int>(top) - 1, static_cast<int>(LIGHT_X) + 7,
                static_cast<int>(top) + 1, [](int x, int y) { return ramp_colour(INK, x % 2 == 0 ? 0.9 : 0.4, x, y); });
    c.fill_rect(static_cast<int>(LIGHT_X) - 3, static_cast<int>(LIGHT_Y) - 3, static_cast<int>(LIGHT_X) + 4,
                static_cast<int>(top) - 1, [](int x, int y) {
                    const double d = std::hypot(x + 0.5 - LIGHT_X, y + 0.5 - LIGHT_Y);
                    return ramp_colour(LAMP, 1.0 - 0.18 * d, x, y);
                });
    for (const int x : {-3, 0, 3}) {
        c.fill_rect(static_cast<int>(LIGHT_X) + x, static_cast<int>(LIGHT_Y) - 3, static_cast<int>(LIGHT_X) + x + 1,
                    static_cast<int>(top) - 1, shaded(INK, 0.7));  // the lantern's frame
    }
    const Vec2 cap[] = {{LIGHT_X - 5.0, LIGHT_Y - 3.0}, {LIGHT_X, LIGHT_Y - 9.0}, {LIGHT_X + 5.0, LIGHT_Y - 3.0}};
    c.fill_polygon(cap, [](int x, int y) { return ramp_colour(ROOF, 0.15 + 0.5 * (x - LIGHT_X + 5) / 10.0, x, y); });
    c.set(static_cast<int>(LIGHT_X), static_cast<int>(LIGHT_Y) - 10, ramp_colour(INK, 0.5, 0, 0));
}

}  // namespace brim::art::titlemenu
