/*
 * Paints a dusk backdrop from the settings in a DuskLook, working out a shade for each pixel and
 * turning it into a palette entry with ramp_colour. The passes run from back to front and
 * overwrite one another: sky with clouds and stars, then the sun, the hills over it, and last the
 * water, which covers whatever of the sun hangs below the horizon. The look's width, horizon and
 * height bound the sky, hills and water, not the canvas size.
 */
#include "art/paint/dusk_sky.h"

#include <algorithm>
#include <cmath>

namespace brim::art {

namespace {

double sky_shade(const DuskLook& k, int x, int y) {
    const double t = std::clamp(y / static_cast<double>(k.horizon), 0.0, 1.0);
    // Rows count 1.8 times as much as columns, which flattens the glow: 10 rows from the sun is as
    // dim as 18 columns.
    const double d = std::hypot(x - k.sun_x, (y - k.sun_y) * 1.8);
    const double glow = k.glow_near * std::exp(-d / k.glow_near_reach) + 0.12 * std::exp(-d / k.glow_wide_reach);
    const double grain = 0.03 * (smooth_noise(x, y, 20.0, k.grain_seed) - 0.5);
    return std::pow(t, k.sky_curve) * k.sky_depth + glow + grain;
}

// How much cloud covers the pixel, 0 to 1; `below` tells whether it lies in the lower half.
double cloud_cover(const DuskLook& k, int x, int y, bool& below) {
    // The strongest cloud at the pixel wins; covers are not added up. `below` is written only when
    // some cloud gives a cover above 0, so the caller must set it beforehand.
    double best = 0.0;
    for (const DuskCloud& c : k.clouds) {
        if (x < c.x0 || x > c.x1) continue;
        // The noise is sampled at row 0 for every y, so a whole column of the cloud shifts
        // together and the band bends without changing thickness.
        const double wobble = k.wobble * (smooth_noise(x, 0, k.wobble_cell, c.seed) - 0.5);
        const double dy = (y + 0.5 - (c.y + wobble)) / c.thick;
        const double along = std::min(x - c.x0, c.x1 - x) / k.thin_out;
        const double body = smooth_noise(x, y * 2.0, k.body_cell, c.seed + 100);
        // Falls to 0 at the cloud's upper and lower limits, where dy is -1 or 1, and at its two
        // ends.
        const double cover = (1.0 - dy * dy) * std::min(1.0, along) * (0.45 + body);
        if (cover > best) {
            best = cover;
            below = dy > 0;
        }
    }
    return best;
}

// A sine, so from -1 to 1; the noise shifts its phase to keep the crests from running straight.
double ripple(const DuskLook& k, int x, int y) {
    return std::sin(x * k.ripple_x + y * k.ripple_y + 7.0 * smooth_noise(x, y * 3.0, 16.0, k.ripple_seed));
}

void paint_sky(Canvas& c, const DuskLook& k) {
    for (int y = 0; y < k.horizon; ++y) {
        for (int x = 0; x < k.width; ++x) {
            double s = sky_shade(k, x, y);
            bool below = false;
            const double cover = cloud_cover(k, x, y, below);
            if (cover > 0.35) {
                // Lit from beneath near the sun, dusky violet far from it.
                const double near = std::exp(-std::abs(x - k.sun_x) / k.lit_reach);
                // Right at the sun's column `near` is 1, so the underside gains 0.32; far away the
                // gain sinks to 0.10.
                s = below ? s + 0.10 + 0.22 * near : s - k.shade_dim + k.shade_lift * near;
            }
            uint8_t colour = ramp_colour(k.ramps.sky, s, x, y);
            // star_chance is a threshold the noise must exceed, so raising it gives fewer stars.
            if (y < k.star_rows && cover < k.star_max_cover && pixel_noise(x, y, k.star_seed) > k.star_chance) {
                colour = ramp_colour(k.ramps.white, k.star_base + k.star_spread * pixel_noise(x, y, k.star_seed + 1),
                                     x, y);
            }
            c.set(x, y, colour);
        }
    }
}

void paint_sun_and_hills(Canvas& c, const DuskLook& k) {
    // The sun, half sunk behind the far hills.
    c.fill_ellipse(k.sun_x, k.sun_y, k.sun_r, k.sun_r, [&k](int x, int y) {
        const double d = std::hypot(x + 0.5 - k.sun_x, y + 0.5 - k.sun_y) / k.sun_r;
        return ramp_colour(k.ramps.sun, 1.0 - k.sun_falloff * d * d + 0.1 * (k.sun_y - y) / k.sun_r, x, y);
    });
    for (int x = 0; x < k.width; ++x) {
        const double top = k.hill_top(x);
        for (int y = static_cast<int>(std::ceil(top)); y < k.horizon; ++y) {
            const double haze = 0.35 + 0.45 * std::exp(-std::abs(x - k.sun_x) / k.haze_reach);
            // From 0 at the ridge towards 1 at the horizon: with the ridge at row 40 and the
            // horizon at 60, row 50 gives 0.5 and darkens the haze by 0.125.
            const double depth = (y - top) / std::max(1.0, k.horizon - top);
            c.set(x, y,
                  ramp_colour(k.ramps.haze, haze - 0.25 * depth + 0.08 * (smooth_noise(x, y, 6.0, k.haze_seed) - 0.5),
                              x, y));
        }
    }
}

void paint_water(Canvas& c, const DuskLook& k) {
    for (int y = k.horizon; y < k.height; ++y) {
        const double t = (y - k.horizon) / static_cast<double>(k.height - k.horizon);
        for (int x = 0; x < k.width; ++x) {
            // One ripple value drives the shading, the glitter and the bright crests, which keeps
            // them on the same waves.
            const double r = ripple(k, x, y);
            double s = k.sea_light - k.sea_fall * std::pow(t, 0.7) + 0.09 * r * (0.3 + t);
            // The far hills' dark reflection just below the horizon.
            const double mirror = k.horizon + (k.horizon - k.hill_top(x)) * 0.5;
            if (y < mirror) s -= k.mirror_dim;
            // The glow's reach grows from 14 columns at the horizon towards 54 at the bottom.
            s += k.sea_glow * std::exp(-std::abs(x - k.sun_x) / (14.0 + 40.0 * t));
            uint8_t colour = ramp_colour(k.ramps.sea, s, x, y);

            // The sun's path: a widening column of glitter on the wave crests.
            const double half = 3.0 + (y - k.horizon) * k.path_widening;
            const double dx = std::abs(x + 0.5 - k.sun_x) / half;
            // Mid-path a ripple above 0.35 glitters, but near the edge it takes almost 0.85, so
            // the glitter thins out sideways.
            if (dx < 1.0 && r > 0.35 + 0.5 * dx) {
                colour = ramp_colour(k.ramps.glint, (1.0 - dx) * 0.9 + 0.2 * (r - 0.5) - 0.25 * t, x, y);
            } else if (r > 0.93 && pixel_noise(x, y, k.crest_seed) > 0.55) {
                colour = ramp_colour(k.ramps.sea, s + 0.22, x, y);  // a crest catching the sky
            }
            c.set(x, y, colour);
        }
    }
}

}  // namespace

void paint_dusk_sky_and_water(Canvas& c, const DuskLook& look) {
    paint_sky(c, look);
    paint_sun_and_hills(c, look);
    paint_water(c, look);
}

}  // namespace brim::art
