/*
 * Paints the backdrop in four passes, back to front: sky with clouds and stars, sun disc, hills,
 * water. Later passes overwrite earlier ones, and that order hides the sun's lower half behind the
 * hills and the water. The small functions give brightness, cover or height, which the passes turn
 * into colours through ramp_colour; hill_top shapes both the ridge and its reflection.
 */
#include <algorithm>
#include <cmath>

#include "art/menu_palette.h"
#include "art/title_layout.h"
#include "art/title_picture.h"

namespace brim::art::title {

namespace {

// Brightness climbs faster toward the horizon, and two glows add to it; the 1.8 squashes them into
// flat ovals around the sun.
double sky_shade(int x, int y) {
    const double t = std::clamp(y / static_cast<double>(HORIZON), 0.0, 1.0);
    const double d = std::hypot(x - SUN_X, (y - SUN_Y) * 1.8);
    const double glow = 0.30 * std::exp(-d / 40.0) + 0.12 * std::exp(-d / 120.0);
    const double grain = 0.03 * (smooth_noise(x, y, 20.0, 201) - 0.5);
    return std::pow(t, 1.6) * 0.9 + glow + grain;
}

struct Cloud {
    double y;
    double x0, x1;
    double thick;
    uint32_t seed;
};

// Long thin streaks low in the sky, kept clear of the lettering above them.
constexpr Cloud CLOUDS[] = {
    {47, 60, 150, 1.6, 221}, {53, 196, 320, 2.0, 222}, {58, 96, 176, 1.4, 223},
    {44, 232, 312, 1.3, 224}, {61, 8, 80, 1.2, 225},
};

// The strongest streak wins, and below tells whether the pixel lies under its middle line. When
// the result is 0, below is left untouched, so the caller sets it first. With no wobble and body
// 0.5, row 53 at x 200 gives 0.94 * 0.25 * 0.95 = 0.22, short of the caller's 0.35: the tip stays
// sky.
double cloud_cover(int x, int y, bool& below) {
    double best = 0.0;
    for (const Cloud& c : CLOUDS) {
        if (x < c.x0 || x > c.x1) continue;
        const double wobble = 2.0 * (smooth_noise(x, 0, 30.0, c.seed) - 0.5);
        const double dy = (y + 0.5 - (c.y + wobble)) / c.thick;
        const double along = std::min(x - c.x0, c.x1 - x) / 16.0;
        const double body = smooth_noise(x, y * 2.0, 10.0, c.seed + 100);
        const double cover = (1.0 - dy * dy) * std::min(1.0, along) * (0.45 + body);
        if (cover > best) {
            best = cover;
            below = dy > 0;
        }
    }
    return best;
}

double hill_top(int x) {
    // A long low ridge across the bay, higher behind the village on the right.
    const double ridge = 64.0 - 3.0 * smooth_noise(x, 0, 24.0, 231);
    // Climbs from 0 at x 250 to 7 rows at x 310; without the min the sine would sink again beyond
    // that.
    const double right = x > 250 ? 7.0 * std::sin(std::min(1.0, (x - 250) / 60.0) * 1.5708) : 0.0;
    const double left = x < 90 ? 4.0 * (1.0 - x / 90.0) : 0.0;
    return ridge - right - left;
}

// A wave spans about 3.5 rows but 30 columns, so crests lie flat; the noise bends them.
double ripple(int x, int y) { return std::sin(x * 0.21 + y * 1.8 + 7.0 * smooth_noise(x, y * 3.0, 16.0, 241)); }

}  // namespace

void paint_sky_and_bay(Canvas& c) {
    for (int y = 0; y < HORIZON; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            double s = sky_shade(x, y);
            bool below = false;
            const double cover = cloud_cover(x, y, below);
            if (cover > 0.35) {
                const double near = std::exp(-std::abs(x - SUN_X) / 80.0);
                s = below ? s + 0.10 + 0.22 * near : s - 0.08 + 0.05 * near;
            }
            uint8_t colour = ramp_colour(SKY, s, x, y);
            if (y < 30 && pixel_noise(x, y, 207) > 0.993) {
                colour = ramp_colour(WHITE, 0.4 + 0.45 * pixel_noise(x, y, 208), x, y);  // the first stars
            }
            c.set(x, y, colour);
        }
    }
    c.fill_ellipse(SUN_X, SUN_Y, SUN_R, SUN_R, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - SUN_X, y + 0.5 - SUN_Y) / SUN_R;
        return ramp_colour(SUN, 1.0 - 0.7 * d * d + 0.1 * (SUN_Y - y) / SUN_R, x, y);
    });
    for (int x = 0; x < WIDTH; ++x) {
        const double top = hill_top(x);
        for (int y = static_cast<int>(std::ceil(top)); y < HORIZON; ++y) {
            const double haze = 0.35 + 0.45 * std::exp(-std::abs(x - SUN_X) / 50.0);
            const double depth = (y - top) / std::max(1.0, HORIZON - top);
            c.set(x, y, ramp_colour(HAZE, haze - 0.25 * depth + 0.08 * (smooth_noise(x, y, 6.0, 232) - 0.5), x, y));
        }
    }
    for (int y = HORIZON; y < HEIGHT; ++y) {
        const double t = (y - HORIZON) / static_cast<double>(HEIGHT - HORIZON);
        for (int x = 0; x < WIDTH; ++x) {
            const double r = ripple(x, y);
            double s = 0.78 - 0.6 * std::pow(t, 0.7) + 0.09 * r * (0.3 + t);
            // The reflection is half the ridge's height: a top at 57 darkens rows 68 to 73.
            const double mirror = HORIZON + (HORIZON - hill_top(x)) * 0.5;
            if (y < mirror) s -= 0.15;
            s += 0.2 * std::exp(-std::abs(x - SUN_X) / (14.0 + 40.0 * t));
            uint8_t colour = ramp_colour(SEA, s, x, y);
            // The glitter path widens from 3 pixels either side at the horizon to 24.5 in the
            // bottom row; toward its edge the ripple needed for a glint rises from 0.35 to 0.85.
            const double half = 3.0 + (y - HORIZON) * 0.5;
            const double dx = std::abs(x + 0.5 - SUN_X) / half;
            if (dx < 1.0 && r > 0.35 + 0.5 * dx) {
                colour = ramp_colour(GLINT, (1.0 - dx) * 0.9 + 0.2 * (r - 0.5) - 0.25 * t, x, y);
            } else if (r > 0.93 && pixel_noise(x, y, 242) > 0.55) {
                colour = ramp_colour(SEA, s + 0.22, x, y);
            }
            c.set(x, y, colour);
        }
    }
}

}  // namespace brim::art::title
