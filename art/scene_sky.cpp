/*
 * Paints the evening backdrop from back to front on one canvas, so a later pass covers what lies
 * behind it: sky with clouds and stars, sun, far hills, sea, and last the village. A pixel's shade
 * is worked out as a number, and ramp_colour turns it into a colour of one ramp. The hills'
 * outline also shapes their reflection in the sea, so the two move together.
 */
#include <algorithm>
#include <cmath>

#include "art/scene_backdrop.h"
#include "art/scene_layout.h"
#include "art/scene_palette.h"

namespace brim::art::scene {

namespace {

// The base runs from 0 at the top to 0.88 towards the horizon. The sun adds up to 0.44 at its
// centre; rows count 1.8 times in the distance, so the glow spreads wider than it is high.
double sky_shade(int x, int y) {
    const double t = std::clamp(y / static_cast<double>(HORIZON), 0.0, 1.0);
    const double d = std::hypot(x - SUN_X, (y - SUN_Y) * 1.8);
    const double glow = 0.32 * std::exp(-d / 38.0) + 0.12 * std::exp(-d / 110.0);
    const double grain = 0.03 * (smooth_noise(x, y, 20.0, 1) - 0.5);
    return std::pow(t, 1.35) * 0.88 + glow + grain;
}

struct Cloud {
    double y;  // centre line
    double x0, x1;
    double thick;
    uint32_t seed;
};

// Long thin streaks, as evening clouds lie; their undersides catch the sun.
constexpr Cloud CLOUDS[] = {
    {14, 150, 330, 1.6, 21}, {24, -10, 120, 2.0, 22}, {33, 160, 300, 2.2, 23},
    {41, 10, 150, 1.8, 24},  {47, 250, 330, 1.6, 25}, {52, 120, 205, 1.2, 26},
};

// How much cloud covers the pixel, 0 to 1; `below` tells whether it lies in the lower half.
double cloud_cover(int x, int y, bool& below) {
    // The strongest cloud counts, not the sum. `below` is written only when a cloud beats the best
    // so far, so the caller has to set it beforehand.
    double best = 0.0;
    for (const Cloud& c : CLOUDS) {
        if (x < c.x0 || x > c.x1) {
            continue;
        }
        const double wobble = 2.5 * (smooth_noise(x, 0, 34.0, c.seed) - 0.5);
        const double dy = (y + 0.5 - (c.y + wobble)) / c.thick;
        const double along = std::min(x - c.x0, c.x1 - x) / 18.0;  // thin out at the ends
        const double body = smooth_noise(x, y * 2.0, 11.0, c.seed + 100);
        const double cover = (1.0 - dy * dy) * std::min(1.0, along) * (0.45 + body);
        if (cover > best) {
            best = cover;
            below = dy > 0;
        }
    }
    return best;
}

// Returns a row, so smaller is higher. Past x = 262 a quarter sine lifts the ridge: at 297 by 11 *
// sin(pi / 4), about 7.8 rows.
double far_hill_top(int x) {
    const double ridge = 61.5 - 4.0 * smooth_noise(x, 0, 26.0, 31);
    const double big = x > 262 ? 11.0 * std::sin(std::min(1.0, (x - 262) / 70.0) * 1.5708) : 0.0;
    return ridge - big;
}

// The phase turns 1.9 radians per row but only 0.23 per column, so the waves lie as flat streaks,
// about 27 columns long and 3 rows apart before the noise bends them.
double sea_ripple(int x, int y) { return std::sin(x * 0.23 + y * 1.9 + 7.0 * smooth_noise(x, y * 3.0, 16.0, 41)); }

}  // namespace

void paint_sky_and_sea(Canvas& c) {
    for (int y = 0; y < HORIZON; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            double s = sky_shade(x, y);
            bool below = false;
            const double cover = cloud_cover(x, y, below);
            if (cover > 0.35) {
                // Lit from beneath near the sun, dusky violet far from it.
                const double near = std::exp(-std::abs(x - SUN_X) / 90.0);
                // At the sun's column `near` is 1: undersides gain 0.32 and tops lose 0.04. Far
                // away the two tend towards 0.10 up and 0.10 down.
                s = below ? s + 0.10 + 0.22 * near : s - 0.10 + 0.06 * near;
            }
            uint8_t colour = ramp_colour(SKY, s, x, y);
            if (y < 22 && cover < 0.1 && pixel_noise(x, y, 7) > 0.994) {
                // Seed 8 gives a fresh value; the one from seed 7 is above 0.994 here, so with it
                // the stars would be almost equally bright.
                colour = ramp_colour(WHITE, 0.45 + 0.4 * pixel_noise(x, y, 8), x, y);
            }
            c.set(x, y, colour);
        }
    }

    // The sun, half sunk behind the far hills.
    c.fill_ellipse(SUN_X, SUN_Y, SUN_R, SUN_R, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - SUN_X, y + 0.5 - SUN_Y) / SUN_R;
        return ramp_colour(SUN, 1.0 - 0.75 * d * d + 0.1 * (SUN_Y - y) / SUN_R, x, y);
    });

    for (int x = 0; x < WIDTH; ++x) {
        const double top = far_hill_top(x);
        for (int y = static_cast<int>(std::ceil(top)); y < HORIZON; ++y) {
            const double haze = 0.35 + 0.45 * std::exp(-std::abs(x - SUN_X) / 45.0);
            const double depth = (y - top) / std::max(1.0, HORIZON - top);
            c.set(x, y, ramp_colour(HAZE, haze - 0.25 * depth + 0.08 * (smooth_noise(x, y, 6.0, 32) - 0.5), x, y));
        }
    }

    for (int y = HORIZON; y < HEIGHT; ++y) {
        const double t = (y - HORIZON) / static_cast<double>(HEIGHT - HORIZON);
        for (int x = 0; x < WIDTH; ++x) {
            const double ripple = sea_ripple(x, y);
            double s = 0.80 - 0.58 * std::pow(t, 0.7) + 0.09 * ripple * (0.3 + t);
            // The far hills' dark reflection just below the horizon.
            const double mirror = HORIZON + (HORIZON - far_hill_top(x)) * 0.5;
            if (y < mirror) {
                s -= 0.16;
            }
            const double glow = std::exp(-std::abs(x - SUN_X) / (14.0 + 40.0 * t));
            s += 0.18 * glow;
            uint8_t colour = ramp_colour(SEA, s, x, y);

            // The sun's path: a widening column of glitter on the wave crests.
            const double half = 3.0 + (y - HORIZON) * 0.42;
            const double dx = std::abs(x + 0.5 - SUN_X) / half;
            // The crest needed rises from 0.35 in the middle to 0.85 at the edge, so the glitter
            // thins outwards.
            if (dx < 1.0 && ripple > 0.35 + 0.5 * dx) {
                colour = ramp_colour(GLINT, (1.0 - dx) * 0.9 + 0.2 * (ripple - 0.5) - 0.25 * t, x, y);
            } else if (ripple > 0.93 && pixel_noise(x, y, 42) > 0.55) {
                colour = ramp_colour(SEA, s + 0.22, x, y);  // a crest catching the sky
            }
            c.set(x, y, colour);
        }
    }
}

Canvas draw_backdrop() {
    // The fill colour does not show, as paint_sky_and_sea sets every pixel.
    Canvas c(WIDTH, HEIGHT, SKY.first);
    paint_sky_and_sea(c);
    paint_village(c);
    return c;
}

}  // namespace brim::art::scene
