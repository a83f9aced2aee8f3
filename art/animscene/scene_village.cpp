/*
 * Paints the village onto a canvas in layers from back to front: hill, trees and mill tower, then
 * houses, quay and the lamplight on the water. Later layers overwrite earlier ones, so the order
 * of calls in paint_village decides what hides what; no sky or water is painted here, so both
 * belong on the canvas beforehand. The houses() table feeds paint_house and paint_reflections
 * alike, and a window marked lit there therefore also gleams in the water. Textures come from
 * seeded noise, so each run gives the same picture.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/animscene/scene_backdrop.h"
#include "art/animscene/scene_layout.h"
#include "art/animscene/scene_palette.h"

namespace brim::art::animscene {

namespace {

// Used for windows and doors alike: the rectangle is the glass or the door leaf, and the painters
// add the frame one pixel outside it.
struct Window {
    int x, y, w, h;
    bool lit;
};

enum class RoofKind { Gable, Hip };

struct House {
    // x1 is one past the last column; the wall runs down to QUAY_TOP.
    int x0, x1;  // front wall
    int wall_top;
    // Must differ from wall_top, as the hip roof's shader divides by the distance.
    int roof_top;
    RoofKind roof;
    int side;     // width of the sunlit side wall seen to the right, 0 for none
    double tone;  // plaster brightness
    std::vector<Window> windows;
    Window door;    // lit = an open, lit doorway
    int chimney_x;  // 0 for none
};

// Listed from right to left, which is the painting order: the middle house's side wall, up to
// column 111, covers the tip of the first house's eave at 109. The doors all end at row 88, on one
// ground line.
const std::vector<House>& houses() {
    static const std::vector<House> all = {
        {112,
         170,
         60,
         47,
         RoofKind::Hip,
         6,
         0.40,
         {{118, 66, 8, 8, true}, {134, 66, 8, 8, false}, {152, 66, 8, 8, true}, {118, 76, 8, 8, false}},
         {137, 75, 9, 13, false},
         158},
        {60,
         106,
         54,
         41,
         RoofKind::Hip,
         5,
         0.48,
         {{66, 60, 8, 9, false}, {84, 60, 8, 9, true}, {66, 74, 8, 9, true}},
         {84, 73, 9, 15, false},
         94},
        {0,
         54,
         40,
         19,
         RoofKind::Gable,
         0,
         0.43,
         {{7, 46, 9, 10, true}, {36, 46, 9, 10, false}, {7, 66, 9, 11, true}},
         {35, 66, 11, 22, true},
         0},
    };
    return all;
}

// The ground falls away from the mill with the square of the distance, faster on the right; the
// noise adds at most one row either way.
double hill_top(int x) {
    const double dx = x - MILL_X;
    double top = 44.0 + dx * dx * (dx < 0 ? 0.0009 : 0.0016) + 2.0 * (smooth_noise(x, 0, 8.0, 11) - 0.5);
    // Eases the slope down to the quay: at x = 177 f is 0.5, which adds a quarter of the remaining
    // drop, and from 186 on the top equals QUAY_TOP, so paint_hill fills nothing there.
    if (x > 168) {
        const double f = std::min(1.0, (x - 168) / 18.0);
        top += (QUAY_TOP - top) * f * f;
    }
    return top;
}

void paint_hill(Canvas& c) {
    for (int x = 0; x < QUAY_END + 8; ++x) {
        const double top = hill_top(x);
        for (int y = static_cast<int>(std::ceil(top)); y < QUAY_TOP; ++y) {
            const double rim = std::exp(-(y - top) / 3.0) * (x > MILL_X ? 0.35 : 0.2);
            const double bush = smooth_noise(x, y, 4.0, 51);
            c.set(x, y, ramp_colour(GREEN, 0.18 + 0.22 * bush + rim, x, y));
        }
    }
}

void paint_tree(Canvas& c, double cx, double cy, double r, uint32_t seed) {
    // The trunk goes first, so that the crown hides its upper end.
    c.line({cx, cy + r * 0.5}, {cx, cy + r * 2.2}, 2.0, shaded(WOOD, 0.15));
    c.fill_ellipse(cx, cy, r, r * 1.15, [=](int x, int y) {
        const double lit = (x - cx) / r * 0.5 + (cy - y) / r * 0.2;  // the sun is low on the right
        const double leaves = smooth_noise(x, y, 2.5, seed);
        return ramp_colour(GREEN, 0.3 + 0.28 * lit + 0.3 * (leaves - 0.5), x, y);
    });
}

void paint_mill_tower(Canvas& c) {
    const Vec2 body[] = {{MILL_X - 5, MILL_Y - 2}, {MILL_X + 5, MILL_Y - 2}, {MILL_X + 9, 64}, {MILL_X - 9, 64}};
    c.fill_polygon(body, [](int x, int y) {
        // Repeats the slant of the polygon's sides, 5 pixels at the top and 9 at row 64, so that u
        // runs from 0 to 1 across each row; change both together.
        const double half = 5.0 + (y - (MILL_Y - 2)) * 4.0 / (64 - (MILL_Y - 2));
        const double u = (x + 0.5 - (MILL_X - half)) / (2 * half);
        return ramp_colour(WALL, 0.22 + 0.6 * u + 0.05 * pixel_noise(x, y, 61), x, y);
    });
    c.fill_rect(static_cast<int>(MILL_X) - 1, 34, static_cast<int>(MILL_X) + 2, 39, shaded(LAMP, 0.55));
    // The turning cap: a dome, its rim in shadow, its right side in the last sun.
    for (int y = static_cast<int>(MILL_Y) - 10; y < static_cast<int>(MILL_Y); ++y) {
        for (int x = static_cast<int>(MILL_X) - 8; x <= static_cast<int>(MILL_X) + 8; ++x) {
            const double dx = (x + 0.5 - MILL_X) / 7.5;
            const double dy = (y + 0.5 - MILL_Y) / 9.5;
            // The loop ends above MILL_Y, so this is the upper half of an ellipse; it covers the
            // tower's top two rows.
            if (dx * dx + dy * dy > 1.0) continue;
            const double light = 0.25 + 0.45 * (dx + 1) / 2 + 0.25 * (1 - dx * dx - dy * dy);
            c.set(x, y, ramp_colour(WOOD, y >= MILL_Y - 2 ? 0.12 : light, x, y));
        }
    }
}

void paint_window(Canvas& c, const Window& w) {
    // Each fill covers part of the one before, so frame, glass and bars must keep this order.
    c.fill_rect(w.x - 1, w.y - 1, w.x + w.w + 1, w.y + w.h + 1, shaded(WOOD, 0.2));
    c.fill_rect(w.x, w.y, w.x + w.w, w.y + w.h, [&](int x, int y) {
        if (w.lit) {
            return ramp_colour(LAMP, 0.85 - 0.45 * (y - w.y) / w.h, x, y);
        }
        return ramp_colour(SEA, 0.3 + 0.35 * (x - w.x) / w.w - 0.2 * (y - w.y) / w.h, x, y);  // the sky, dimly
    });
    const int mx = w.x + w.w / 2;
    const int my = w.y + w.h / 2;
    c.fill_rect(mx, w.y, mx + 1, w.y + w.h, shaded(WOOD, w.lit ? 0.15 : 0.35));
    c.fill_rect(w.x, my, w.x + w.w, my + 1, shaded(WOOD, w.lit ? 0.15 : 0.35));
    c.fill_rect(w.x - 1, w.y + w.h + 1, w.x + w.w + 1, w.y + w.h + 2, shaded(WALL, 0.9));  // sill
}

void paint_door(Canvas& c, const Window& d) {
    c.fill_rect(d.x - 1, d.y - 1, d.x + d.w + 1, d.y + d.h, shaded(STONE, 0.35));
    c.fill_rect(d.x, d.y, d.x + d.w, d.y + d.h, [&](int x, int y) {
        if (d.lit) {
            return ramp_colour(LAMP, 0.75 - 0.35 * (y - d.y) / d.h + 0.1 * (x - d.x) / d.w, x, y);
        }
        const bool seam = (x - d.x) % 3 == 0;
        return ramp_colour(WOOD, (seam ? 0.12 : 0.32) + 0.12 * (x - d.x) / d.w, x, y);
    });
}

void paint_house(Canvas& c, const House& h) {
    const auto plaster = [&](double light) {
        // light is copied because it ends with the outer call, while the shader is used after it.
        return [&h, light](int x, int y) {
            const double foot = std::max(0.0, (y - (QUAY_TOP - 10)) / 10.0);  // darker near the ground
            return ramp_colour(WALL, h.tone * light - 0.12 * foot + 0.08 * (smooth_noise(x, y, 3.0, 71) - 0.5), x, y);
        };
    };
    if (h.side > 0) {
        const Vec2 side[] = {{double(h.x1), double(h.wall_top)},
                             {double(h.x1 + h.side), double(h.wall_top - 3)},
                             {double(h.x1 + h.side), double(QUAY_TOP)},
                             {double(h.x1), double(QUAY_TOP)}};
        // A tone of 0.40 becomes 0.70 here; tones above about 0.57 would pass the light end of the
        // ramp.
        c.fill_polygon(side, plaster(1.75));
    }
    c.fill_rect(h.x0, h.wall_top, h.x1, QUAY_TOP, plaster(1.0));

    const double mid = (h.x0 + h.x1) / 2.0;
    if (h.roof == RoofKind::Gable) {
        const Vec2 gable[] = {
            {double(h.x0), double(h.wall_top)}, {mid, double(h.roof_top + 3)}, {double(h.x1), double(h.wall_top)}};
        c.fill_polygon(gable, plaster(0.95));
        const auto tile = [](int x, int y) {
            return ramp_colour(ROOF, (y % 3 == 0 ? 0.25 : 0.5) + 0.2 * x / 60.0, x, y);
        };
        c.line({h.x0 - 4.0, h.wall_top + 2.0}, {mid, double(h.roof_top)}, 4.0, tile);
        c.line({mid, double(h.roof_top)}, {h.x1 + 4.0, h.wall_top + 2.0}, 4.0, tile);
        c.fill_ellipse(mid, h.roof_top + 10.0, 3.0, 3.0, shaded(WOOD, 0.25));  // round attic window
        c.fill_ellipse(mid, h.roof_top + 10.0, 2.0, 2.0, shaded(LAMP, 0.4));
    } else {
        const Vec2 roof[] = {{h.x0 - 3.0, double(h.wall_top)},
                             {h.x0 + 5.0, double(h.roof_top)},
                             {h.x1 + h.side - 5.0, double(h.roof_top)},
                             {h.x1 + h.side + 3.0, double(h.wall_top)}};
        c.fill_polygon(roof, [&h](int x, int y) {
            // Courses are three rows high, and each moves its seams two columns left of the course
            // above, so that they do not line up.
            const int row = (y - h.roof_top) / 3;
            const bool course = (y - h.roof_top) % 3 == 2;
            const bool seam = (x + row * 2) % 5 == 0;
            const double light = 0.35 + 0.3 * (x - h.x0) / double(h.x1 - h.x0 + h.side) +
                                 0.15 * (h.wall_top - y) / double(h.wall_top - h.roof_top);
            return ramp_colour(ROOF, light - (course ? 0.22 : 0.0) - (seam ? 0.1 : 0.0), x, y);
        });
        c.fill_rect(h.x0 + 5, h.roof_top, h.x1 + h.side - 5, h.roof_top + 1, shaded(ROOF, 0.85));  // ridge in the sun
    }
    if (h.chimney_x > 0) {
        // Follows the roof, so that the chimney's foot covers the ridge where it stands.
        c.fill_rect(h.chimney_x, h.roof_top - 6, h.chimney_x + 5, h.roof_top + 3, [](int x, int y) {
            return ramp_colour(STONE, 0.3 + 0.1 * ((x + y) % 2) + (x % 5 == 4 ? 0.3 : 0.0), x, y);
        });
        c.fill_rect(h.chimney_x - 1, h.roof_top - 7, h.chimney_x + 6, h.roof_top - 5, shaded(STONE, 0.2));
    }
    for (const Window& w : h.windows) {
        paint_window(c, w);
    }
    paint_door(c, h.door);
}

void paint_quay(Canvas& c) {
    for (int y = QUAY_TOP; y < QUAY_EDGE; ++y) {
        const int row = y - QUAY_TOP;
        const int end = QUAY_END + row * 4 / 7;
        for (int x = 0; x < end; ++x) {
            // cx numbers the slab, which gives all its pixels one noise value. Slabs are 6 columns
            // by 2 rows, every second course shifted by 3: in row 2, x = 3 gives cx = 1 and starts
            // a new slab.
            const int cx = (x + (row / 2 % 2) * 3) / 6;
            const bool joint = (x + (row / 2 % 2) * 3) % 6 == 0 || row % 2 == 1;
            double s = 0.32 + 0.22 * pixel_noise(cx, row / 2, 81) + 0.15 * x / QUAY_END - (joint ? 0.12 : 0.0);
            if (y == QUAY_EDGE - 1) s = 0.72 + 0.1 * pixel_noise(x, y, 82);  // the sunlit edge
            c.set(x, y, ramp_colour(STONE, s, x, y));
        }
    }
    const int face_end = QUAY_END + 4;
    for (int y = QUAY_EDGE; y < WATERLINE; ++y) {
        const int row = (y - QUAY_EDGE) / 4;
        for (int x = 0; x < face_end + 4; ++x) {
            if (x >= face_end) {
                c.set(x, y, ramp_colour(STONE, 0.12, x, y));  // the quay's end, in its own shadow
                continue;
            }
            // The same bond as in the paving, with stones 10 wide and 4 high: in row 1, x = 5
            // starts stone 1.
            const int bx = (x + row * 5) / 10;
            const bool mortar = (x + row * 5) % 10 == 0 || (y - QUAY_EDGE) % 4 == 3;
            double s = 0.2 + 0.16 * pixel_noise(bx, row, 83) + 0.1 * x / face_end;
            if (mortar) s = 0.08;
            if ((y - QUAY_EDGE) % 4 == 0 && !mortar) s += 0.1;
            uint8_t colour = ramp_colour(STONE, s, x, y);
            // Weed replaces stone and mortar alike, and only where the noise is high, which leaves
            // a ragged line.
            if (y >= WATERLINE - 2 && pixel_noise(x, y, 84) > 0.35) {
                colour = ramp_colour(GREEN, 0.1 + 0.12 * pixel_noise(x, y, 85), x, y);  // weed at the waterline
            }
            c.set(x, y, colour);
        }
    }
    // An iron ladder down the face and a bollard on the edge.
    c.fill_rect(58, QUAY_EDGE - 1, 59, WATERLINE + 3, shaded(INK, 0.5));
    c.fill_rect(63, QUAY_EDGE - 1, 64, WATERLINE + 3, shaded(INK, 0.5));
    for (int y = QUAY_EDGE + 1; y < WATERLINE + 3; y += 3) c.fill_rect(59, y, 63, y + 1, shaded(INK, 0.8));
    c.fill_rect(164, QUAY_EDGE - 6, 168, QUAY_EDGE,
                [](int x, int y) { return ramp_colour(INK, x == 167 ? 1.0 : 0.4, x, y); });
    c.fill_rect(163, QUAY_EDGE - 7, 169, QUAY_EDGE - 5, shaded(STONE, 0.3));
}

// Lit windows and doors shimmer in the water in front of the quay.
void paint_reflections(Canvas& c) {
    for (const House& h : houses()) {
        // A copy, so that the door can join the windows without changing the shared table.
        std::vector<Window> lights = h.windows;
        lights.push_back(h.door);
        for (const Window& w : lights) {
            if (!w.lit) continue;
            for (int y = WATERLINE; y < HEIGHT; ++y) {
                // The + 2 keeps fade above zero on the last row.
                const double fade = 1.0 - (y - WATERLINE) / double(HEIGHT - WATERLINE + 2);
                // Each row of the reflection is a short dash, shifted by the waves.
                const double shift = 3.0 * (smooth_noise(0, y, 2.0, 91 + w.x) - 0.5);
                const double half = (w.w / 2.0) * (0.5 + 0.5 * pixel_noise(w.x, y, 92));
                const double mid = w.x + w.w / 2.0 + shift;
                if (pixel_noise(w.x, y, 93) < 0.45) continue;
                for (int x = static_cast<int>(mid - half); x < mid + half; ++x) {
                    c.set(x, y, ramp_colour(LAMP, 0.28 * fade * fade, x, y));
                }
            }
        }
    }
}

}  // namespace

void paint_village(Canvas& c) {
    paint_hill(c);
    paint_tree(c, 176.0, 58.0, 8.0, 52);
    paint_mill_tower(c);
    // Stands in the gap between columns 54 and 60; painted before the houses, so that they cover
    // the sides of its crown.
    paint_tree(c, 57.0, 38.0, 9.0, 53);
    for (const House& h : houses()) {
        paint_house(c, h);
    }
    paint_quay(c);
    paint_reflections(c);
}

}  // namespace brim::art::animscene
