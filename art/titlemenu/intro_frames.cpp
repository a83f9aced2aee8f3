#include "art/titlemenu/intro_frames.h"

#include <algorithm>
#include <cmath>

#include "art/titlemenu/menu_palette.h"

namespace brim::art::titlemenu {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double CX = 64.0;
constexpr double CY = 52.0;
constexpr double RING_OUT = 42.0;
constexpr double RING_IN = 36.5;
constexpr double DISC_HORIZON = CY + 9.0;

// The phases, by frame.
constexpr int SPARK_END = 3;   // 0..2: a spark grows in the middle
constexpr int RING_END = 9;    // 3..8: it runs round and draws the ring
constexpr int OPEN_END = 13;   // 9..12: the sky and sea open from the middle
constexpr int SAIL_END = 19;   // 13..18: the brig sails in; 19: it lies still, the ring gleams

double ease(double t) { return t * t * (3 - 2 * t); }

// Night around the emblem, lifted a little by its glow; never above the band at the frame's edge.
void paint_glow(Canvas& c, double strength) {
    for (int y = 0; y < INTRO_HEIGHT; ++y) {
        for (int x = 0; x < INTRO_WIDTH; ++x) {
            const double d = std::hypot(x + 0.5 - CX, y + 0.5 - CY);
            const double lift = std::clamp(strength * (1.0 - (d - RING_OUT) / 9.0), 0.0, 1.0);
            // Up from the band's own entry, one ramp step per third of the glow.
            const double step = 1.0 + 3.0 * lift;
            c.set(x, y, lift > 0 ? ramp_colour(NIGHT, step / (NIGHT.count - 1), x, y) : BAND);
        }
    }
}

void paint_star(Canvas& c, double x0, double y0, double size) {
    if (size <= 0) return;
    const int r = static_cast<int>(std::ceil(size * 1.6));
    for (int y = static_cast<int>(y0) - r; y <= static_cast<int>(y0) + r; ++y) {
        for (int x = static_cast<int>(x0) - r; x <= static_cast<int>(x0) + r; ++x) {
            const double dx = std::abs(x + 0.5 - x0);
            const double dy = std::abs(y + 0.5 - y0);
            // Four long rays and a round core.
            const double ray = std::max(std::max(0.0, 1.0 - dx / (size * 1.6)) * std::max(0.0, 1.0 - dy / 1.2),
                                        std::max(0.0, 1.0 - dy / (size * 1.6)) * std::max(0.0, 1.0 - dx / 1.2));
            const double core = std::max(0.0, 1.0 - std::hypot(dx, dy) / (size * 0.6));
            const double v = std::max(ray, core);
            if (v > 0.12) c.set(x, y, ramp_colour(MEDAL, 0.45 + 0.55 * v, x, y));
        }
    }
}

// The ring from angle 0 (the top) clockwise to `sweep` radians, in beaten gold with a rope of
// notches along its middle; `gleam` (an angle, or negative for none) is where it shines.
void paint_ring(Canvas& c, double sweep, double gleam) {
    for (int y = 0; y < INTRO_HEIGHT; ++y) {
        for (int x = 0; x < INTRO_WIDTH; ++x) {
            const double dx = x + 0.5 - CX;
            const double dy = y + 0.5 - CY;
            const double d = std::hypot(dx, dy);
            if (d < RING_IN || d > RING_OUT) continue;
            double a = std::atan2(dx, -dy);
            if (a < 0) a += 2 * PI;
            if (a > sweep) continue;
            const double across = (d - RING_IN) / (RING_OUT - RING_IN);  // 0 inside, 1 outside
            const double bevel = 1.0 - std::abs(across - 0.5) * 2.0;
            const double light = 0.5 + 0.3 * (-dx - dy) / d * (across - 0.5) * 2;  // lit from the top left
            double s = 0.3 + 0.45 * bevel + 0.25 * light;
            if (std::abs(across - 0.5) < 0.16 && std::fmod(a * 36.0 / PI + 0.5, 2.0) < 1.0) s -= 0.2;  // the rope
            // A gleam that travels round the finished ring.
            if (gleam >= 0) s += 0.5 * std::max(0.0, 1.0 - std::abs(std::remainder(a - gleam, 2 * PI)) / 0.35);
            c.set(x, y, ramp_colour(MEDAL, s, x, y));
        }
    }
}

// Inside the ring: a dusk sky over a calm sea, the sun on the horizon, revealed out to `radius`.
void paint_disc(Canvas& c, double radius) {
    for (int y = 0; y < INTRO_HEIGHT; ++y) {
        for (int x = 0; x < INTRO_WIDTH; ++x) {
            const double d = std::hypot(x + 0.5 - CX, y + 0.5 - CY);
            if (d >= RING_IN || d > radius) continue;
            uint8_t colour;
            const double sun = std::hypot(x + 0.5 - CX, y + 0.5 - DISC_HORIZON);
            if (y < DISC_HORIZON) {
                const double t = (y - (CY - RING_IN)) / (DISC_HORIZON - (CY - RING_IN));
                colour = ramp_colour(DUSK, 0.1 + 0.85 * t * t + 0.3 * std::exp(-sun / 14.0), x, y);
                if (sun < 9.0) colour = ramp_colour(MEDAL, 0.95 - 0.3 * sun / 9.0, x, y);
            } else {
                const double t = (y - DISC_HORIZON) / (CY + RING_IN - DISC_HORIZON);
                const double wave = std::sin(x * 0.5 + y * 2.3);
                colour = ramp_colour(DUSK, 0.55 - 0.5 * t + 0.08 * wave, x, y);
                const double path = std::abs(x + 0.5 - CX) / (4.0 + 14.0 * t);
                if (path < 1.0 && wave > 0.2 + 0.6 * path) colour = ramp_colour(MEDAL, 0.85 - 0.4 * path - 0.3 * t, x, y);
            }
            // The edge of the opening glows as it widens.
            if (radius < RING_IN && d > radius - 1.5) colour = ramp_colour(MEDAL, 0.9, x, y);
            c.set(x, y, colour);
        }
    }
}

// The brig in silhouette, bow to the left, its keel on the horizon at `x0`; clipped to the disc.
void paint_ship(Canvas& c, double x0) {
    Canvas ship(INTRO_WIDTH, INTRO_HEIGHT, 0);
    const Shader dark = shaded(SHADOW, 0.2);
    const double w = DISC_HORIZON + 2.0;
    const Vec2 hull[] = {{x0 - 15, w - 4}, {x0 + 13, w - 4}, {x0 + 16, w - 7}, {x0 + 11, w}, {x0 - 11, w}};
    ship.fill_polygon(hull, dark);
    ship.line({x0 - 15, w - 4}, {x0 - 23, w - 8}, 1.0, dark);  // bowsprit
    for (const double m : {-6.0, 4.0}) {
        ship.line({x0 + m, w - 4}, {x0 + m, w - 26 + (m < 0 ? 3 : 0)}, 1.0, dark);
        const double top = w - 23 + (m < 0 ? 3 : 0);
        const Vec2 upper[] = {{x0 + m - 4, top}, {x0 + m + 4, top}, {x0 + m + 5, top + 7}, {x0 + m - 5, top + 7}};
        const Vec2 lower[] = {{x0 + m - 6, top + 9}, {x0 + m + 6, top + 9}, {x0 + m + 7, w - 6}, {x0 + m - 7, w - 6}};
        ship.fill_polygon(upper, shaded(SHADOW, 0.6));
        ship.fill_polygon(lower, shaded(SHADOW, 0.6));
    }
    const Vec2 jib[] = {{x0 - 7, w - 22}, {x0 - 22, w - 8}, {x0 - 10, w - 7}};
    ship.fill_polygon(jib, shaded(SHADOW, 0.55));
    ship.line({x0 + 4, w - 26}, {x0 + 9, w - 25}, 1.0, shaded(SEAL, 0.6));  // a pennant
    for (int y = 0; y < INTRO_HEIGHT; ++y) {
        for (int x = 0; x < INTRO_WIDTH; ++x) {
            if (ship.at(x, y) != 0 && std::hypot(x + 0.5 - CX, y + 0.5 - CY) < RING_IN - 0.5) c.set(x, y, ship.at(x, y));
        }
    }
}

}  // namespace

Canvas draw_intro_frame(int frame) {
    Canvas c(INTRO_WIDTH, INTRO_HEIGHT, BAND);
    if (frame < SPARK_END) {
        paint_glow(c, 0.0);
        paint_star(c, CX, CY, 2.5 + 3.5 * frame);
        return c;
    }
    const double glow = std::min(1.0, (frame - SPARK_END + 1) / 8.0);
    paint_glow(c, glow);
    if (frame < RING_END) {
        const double sweep = 2 * PI * (frame - SPARK_END + 1) / (RING_END - SPARK_END);
        paint_ring(c, sweep, -1.0);
        paint_star(c, CX + RING_OUT * 0.9 * std::sin(sweep), CY - RING_OUT * 0.9 * std::cos(sweep), 5.0);
        return c;
    }
    const double opened = std::min(1.0, (frame - RING_END + 1) / double(OPEN_END - RING_END));
    paint_disc(c, RING_IN * ease(opened) + 0.01);
    if (frame >= OPEN_END) {
        const double sail = std::min(1.0, (frame - OPEN_END + 1) / double(SAIL_END - OPEN_END));
        paint_ship(c, CX + 2 + 48 * (1 - ease(sail)));
    }
    const double gleam = frame >= SAIL_END ? 2 * PI - 0.8 : -1.0;
    paint_ring(c, 2 * PI + 0.01, gleam);
    if (frame >= SAIL_END) paint_star(c, CX - RING_OUT * 0.64, CY - RING_OUT * 0.64, 5.5);
    return c;
}

}  // namespace brim::art::titlemenu
