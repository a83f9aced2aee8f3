// The harbour around the bay: the village climbing its hill on the right and the quay in front,
// with the lighthouse and the ship of their own files.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/title_layout.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

struct Window {
    int x;
    bool lit;
};

struct House {
    int x0, x1, wall_top, foot;
    int roof_top;
    double tone;
    std::vector<Window> windows;  // in one row below the roof
    int chimney_x;                // 0 for none
    int door_x;                   // 0 for none (the house's foot is hidden)
    bool door_lit;
};

// Back to front, so the lower houses stand before the higher ones.
const std::vector<House>& houses() {
    static const std::vector<House> all = {
        {300, 322, 60, 74, 52, 0.45, {{305, true}, {313, false}}, 304, 0, false},
        {258, 280, 64, 84, 55, 0.50, {{263, true}, {271, true}}, 274, 267, false},
        {240, 258, 70, 86, 62, 0.40, {{244, false}, {251, true}}, 0, 0, false},
        {280, 302, 69, 90, 61, 0.42, {{285, true}, {294, false}}, 296, 289, true},
        {226, 242, 80, 92, 73, 0.46, {{231, true}}, 0, 236, false},
        {300, 322, 76, 94, 68, 0.48, {{304, true}, {312, true}}, 0, 0, false},
    };
    return all;
}

double village_hill(int x) {
    const double dx = std::max(0.0, (x - 214.0) / 106.0);
    return 90.0 - 36.0 * std::sqrt(dx) + 2.0 * (smooth_noise(x, 0, 6.0, 501) - 0.5);
}

void paint_hill(Canvas& c) {
    for (int x = 210; x < WIDTH; ++x) {
        const double top = village_hill(x);
        for (int y = static_cast<int>(std::ceil(top)); y < QUAY_TOP; ++y) {
            const double rim = std::exp(-(y - top) / 3.0) * 0.3;
            c.set(x, y, ramp_colour(GREEN, 0.15 + 0.22 * smooth_noise(x, y, 4.0, 502) + rim, x, y));
        }
    }
}

void paint_house(Canvas& c, const House& h) {
    if (h.chimney_x > 0) {
        c.fill_rect(h.chimney_x, h.roof_top - 1, h.chimney_x + 3, h.roof_top + 6, [](int x, int y) {
            return ramp_colour(STONE, x % 3 == 2 ? 0.55 : 0.3, x, y);
        });
        c.fill_rect(h.chimney_x - 1, h.roof_top - 2, h.chimney_x + 4, h.roof_top - 1, shaded(STONE, 0.2));
    }
    c.fill_rect(h.x0, h.wall_top, h.x1, h.foot, [&h](int x, int y) {
        const double sunny = (x - h.x0) / double(h.x1 - h.x0);
        const double eave = y < h.wall_top + 2 ? 0.18 : 0.0;  // the roof's shadow on the wall
        const double corner = x < h.x0 + 2 ? 0.12 : 0.0;    // the shaded corner
        // Broad steps of plaster, a little weathered, rather than a grain of dither.
        const double tone = std::round((h.tone + 0.2 * sunny - eave - corner) * 10.0) / 10.0;
        return ramp_colour(WALL, tone + 0.04 * (smooth_noise(x, y, 3.0, 503) - 0.5), x, y);
    });
    const double mid = (h.x0 + h.x1) / 2.0;
    const Vec2 roof[] = {{h.x0 - 2.0, double(h.wall_top)}, {mid, double(h.roof_top)}, {h.x1 + 2.0, double(h.wall_top)}};
    c.fill_polygon(roof, [&](int x, int y) {
        const bool course = (y - h.roof_top) % 3 == 2;
        const double light = x > mid ? 0.62 : 0.32;  // the sun's side
        return ramp_colour(ROOF, light - (course ? 0.18 : 0.0), x, y);
    });
    for (const Window& w : h.windows) {
        c.fill_rect(w.x - 1, h.wall_top + 3, w.x + 4, h.wall_top + 9, shaded(WOOD, 0.2));
        c.fill_rect(w.x, h.wall_top + 4, w.x + 3, h.wall_top + 8, [&](int x, int y) {
            if (!w.lit) return ramp_colour(SEA, 0.25 + 0.1 * (x - w.x), x, y);  // the dark sky in the glass
            return ramp_colour(LAMP, 0.9 - 0.1 * (y - h.wall_top - 4), x, y);
        });
        c.fill_rect(w.x - 1, h.wall_top + 9, w.x + 4, h.wall_top + 10, shaded(WALL, 0.9));  // sill
    }
    if (h.door_x > 0) {
        c.fill_rect(h.door_x - 1, h.foot - 8, h.door_x + 5, h.foot, shaded(STONE, 0.3));
        c.fill_rect(h.door_x, h.foot - 7, h.door_x + 4, h.foot, [&h](int x, int y) {
            if (h.door_lit) return ramp_colour(LAMP, 0.8 - 0.06 * (y - h.foot + 7), x, y);
            return ramp_colour(WOOD, x == h.door_x + 3 ? 0.45 : 0.25, x, y);
        });
    }
}

// The church behind the houses: its tower and spire stand above the roofs.
void paint_church(Canvas& c) {
    constexpr int X0 = 289, X1 = 297, TOP = 47;
    c.fill_rect(X0, TOP, X1, 80, [](int x, int y) {
        return ramp_colour(STONE, (x >= X1 - 3 ? 0.62 : 0.38) + 0.05 * ((y / 3 + x) % 2), x, y);
    });
    c.fill_rect(X0 + 2, TOP + 4, X0 + 4, TOP + 9, shaded(INK, 0.6));  // the belfry's openings
    c.fill_rect(X1 - 4, TOP + 4, X1 - 2, TOP + 9, shaded(INK, 0.6));
    const Vec2 spire[] = {{X0 - 1.0, double(TOP)}, {(X0 + X1) / 2.0, TOP - 13.0}, {X1 + 1.0, double(TOP)}};
    c.fill_polygon(spire, [](int x, int y) { return ramp_colour(GREEN, x >= (X0 + X1) / 2 ? 0.7 : 0.4, x, y); });
    c.set((X0 + X1) / 2, TOP - 14, ramp_colour(GOLD, 0.8, 0, 0));  // the weathercock
    c.set((X0 + X1) / 2, TOP - 15, ramp_colour(GOLD, 0.6, 0, 0));
}

// Round bushes on the hill between the houses, lit on their sunny side.
void paint_bushes(Canvas& c) {
    struct Bush {
        double x, y, r;
        uint32_t seed;
    };
    for (const Bush& b : {Bush{222, 95, 5, 521}, Bush{256, 90, 4.5, 522}, Bush{278, 95, 5, 523}, Bush{246, 95, 3.5, 524},
                          Bush{305, 98, 4, 525}}) {
        c.fill_ellipse(b.x, b.y, b.r, b.r * 0.8, [b](int x, int y) {
            const double lit = (x + 0.5 - b.x) / b.r * 0.35 + (b.y - y - 0.5) / b.r * 0.25;
            return ramp_colour(GREEN, 0.35 + lit + 0.25 * (smooth_noise(x, y, 2.0, b.seed) - 0.5), x, y);
        });
    }
}

void paint_quay(Canvas& c) {
    for (int y = QUAY_TOP; y < HEIGHT; ++y) {
        const int row = y - QUAY_TOP;
        for (int x = 0; x < WIDTH; ++x) {
            double s = 0.0;
            if (row < 4) {
                // The quay's top, flagstones lit by the last light.
                const bool joint = (x + (row / 2) * 7) % 16 == 0;
                s = 0.42 + 0.18 * pixel_noise((x + (row / 2) * 7) / 16, row / 2, 511) - (joint ? 0.15 : 0.0);
                if (row == 0) s = 0.75 + 0.08 * pixel_noise(x, y, 512);
            } else {
                // Its face: courses of dark blocks.
                const int course = (row - 4) / 4;
                const int bx = (x + course * 9) / 18;
                const bool mortar = (x + course * 9) % 18 == 0 || (row - 4) % 4 == 3;
                s = mortar ? 0.05 : 0.16 + 0.12 * pixel_noise(bx, course, 513);
            }
            c.set(x, y, ramp_colour(STONE, s, x, y));
        }
    }
    // Bollards on the edge, where the buttons leave the quay free.
    for (const int bx : {16, 142, 227, 316}) {
        c.fill_rect(bx - 2, QUAY_TOP - 5, bx + 3, QUAY_TOP + 1,
                    [bx](int x, int y) { return ramp_colour(INK, x >= bx + 1 ? 1.0 : 0.45, x, y); });
        c.fill_rect(bx - 3, QUAY_TOP - 6, bx + 4, QUAY_TOP - 4, shaded(STONE, 0.3));
    }
}

}  // namespace

void paint_harbour(Canvas& c) {
    paint_hill(c);
    paint_church(c);
    for (const House& h : houses()) paint_house(c, h);
    paint_bushes(c);
    paint_lighthouse(c);
    paint_ship(c);
    paint_quay(c);
}

}  // namespace brim::art::titlemenu
