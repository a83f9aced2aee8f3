/*
 * Paints rounded plaques with a centred label, and answers whether a pixel lies in a plaque's
 * outline or near its edge. depth_in alone defines the shape, so the painted board and the two
 * queries agree. paint_plaque lays down the board first, then fits the label and calls blend_text
 * twice, which mixes the ink with the pixels already on the canvas.
 */
#include "art/paint/plaque.h"

#include <algorithm>
#include <cmath>

namespace brim::art {

namespace {

// Distance in from the nearest edge of the rounded outline (0 on the outermost pixels), or -1
// outside it.
int depth_in(int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    const double r = PLAQUE_CORNER;
    // The nearest point of the rectangle inset by r. Pixel (0, 0) lies 6.36 from (5, 5) and is
    // outside; (1, 1) lies 4.95 away and has depth 0. w and h must be at least 2 r, or clamp's
    // bounds cross.
    const double cx = std::clamp(x + 0.5, r, w - r);
    const double cy = std::clamp(y + 0.5, r, h - r);
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    if (d > r) return -1;
    const double straight = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
    const bool corner = (x + 0.5 < r || x + 0.5 > w - r) && (y + 0.5 < r || y + 0.5 > h - r);
    return static_cast<int>(corner ? r - d : straight - 0.5);
}

}  // namespace

bool plaque_inside(int w, int h, int x, int y) { return depth_in(w, h, x, y) >= 0; }

bool plaque_rim(int w, int h, int x, int y, int depth) {
    const int d = depth_in(w, h, x, y);
    return d >= 0 && d < depth;
}

InkRows ink_rows(const TextMask& mask) {
    // Starts crossed, so a mask without ink gives top = height and bottom = 0.
    InkRows r{mask.height, 0};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y) > 64) {
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
        }
    }
    return r;
}

void blend_text(Canvas& c, const ColourMatcher& colours, const TextMask& mask, int x, int y, Rgb ink) {
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            const uint8_t a = mask.at(mx, my);
            if (a == 0) continue;
            const int px = x + mx;
            const int py = y + my;
            if (px < 0 || py < 0 || px >= c.width() || py >= c.height()) continue;
            const Rgb under = entry_rgb(colours.palette(), c.at(px, py));
            c.set(px, py, colours.nearest(mix(under, ink, a / 255.0)));
        }
    }
}

void paint_plaque(Canvas& c, const Palette& pal, const PlaqueColours& colours, int x0, int y0, int w, int h,
                  std::string_view label, const TextStyle& style) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d = depth_in(w, h, x, y);
            if (d < 0) continue;
            const int px = x0 + x;
            const int py = y0 + y;
            uint8_t colour;
            if (d < 2) {
                // The brass rim, lit from the top left.
                const double lit = 0.22 * (1.0 - 2.0 * y / (h - 1)) + 0.1 * (1.0 - 2.0 * x / (w - 1));
                colour = ramp_colour(colours.rim, (d == 0 ? 0.35 : 0.6) + lit, px, py);
            } else if (d == 2) {
                colour = ramp_colour(colours.board, 0.0, px, py);  // the board's shadowed edge
            } else {
                // Three planks between the rims, a dark seam where two meet.
                const int plank_height = (h - 6) / 3;
                // With h = 30 each plank has 8 rows and the seams fall on y = 11 and 19. h - 6 has
                // to divide by 3 for exactly three planks; leftover rows count as a fourth.
                const int plank = (y - 3) / plank_height;
                const bool seam = y > 3 && y < h - 3 && (y - 3) % plank_height == 0;
                const double grain = smooth_noise(x * 0.25 + plank * 17.0, y * 2.0, 3.0, 601 + plank);
                double s = 0.38 + 0.35 * grain - 0.12 * y / h;
                if (seam) s = 0.08;
                colour = ramp_colour(colours.board, s, px, py);
            }
            c.set(px, py, colour);
        }
    }
    // Brass nails in the four corners.
    for (const int nx : {4, w - 5}) {
        // The fixed dither position gives the four nails one colour.
        for (const int ny : {4, h - 5}) c.set(x0 + nx, y0 + ny, ramp_colour(colours.rim, 0.85, 0, 0));
    }
    // A long label is set smaller until it fits between the rims.
    TextStyle fitted = style;
    while (text_width(fitted, label) > w - 8 && fitted.size > 8.0) fitted.size -= 0.5;
    // The shrinking stops at size 8, so a very long label can still reach over the rims.
    const TextMask mask = render_text(fitted, label);
    const InkRows ink = ink_rows(mask);
    const int tx = x0 + (w - mask.width) / 2;
    // Centres the inked rows, not the whole mask: with h = 30 and ink in rows 4 to 11, ty is 7,
    // which leaves 11 rows free above and below the letters.
    const int ty = y0 + (h - (ink.bottom - ink.top)) / 2 - ink.top;
    const ColourMatcher wood(pal, {colours.board, colours.rim});
    // The dark copy goes first, so that the letters cover all but its lower right edge.
    blend_text(c, wood, mask, tx + 1, ty + 1, entry_rgb(pal, colours.board.first));  // cut into the wood
    blend_text(c, wood, mask, tx, ty, entry_rgb(pal, static_cast<uint8_t>(colours.rim.first + colours.rim.count - 2)));
}

}  // namespace brim::art
