// The evening sky over the water that the scene and the title picture both stand under: a sky
// shading from indigo to gold with a glow round the sun, thin clouds lit from beneath, the first
// stars, the sun half sunk behind far hills, and the water with the hills' reflection and the
// sun's glitter. One painter, so that both pictures are in one hand; each picture gives its own
// look: where the sun and the horizon are, its clouds and hills, and how strongly each part shows.
#pragma once

#include <cstdint>
#include <span>

#include "art/paint/pixel_canvas.h"

namespace brim::art {

struct DuskRamps {
    Ramp sky, sun, sea, glint, haze, white;
};

struct DuskCloud {
    double y;  // centre line
    double x0, x1;
    double thick;
    uint32_t seed;
};

struct DuskLook {
    DuskRamps ramps;
    int width, height, horizon;
    double sun_x, sun_y, sun_r;

    // Sky: pow(t, sky_curve) * sky_depth from the top down, a near and a wide glow round the sun.
    double sky_curve, sky_depth;
    double glow_near, glow_near_reach, glow_wide_reach;
    uint32_t grain_seed;

    // Clouds: their lines wobble, thin out at the ends and are lit from below near the sun.
    std::span<const DuskCloud> clouds;
    double wobble, wobble_cell, thin_out, body_cell;
    double lit_reach, shade_dim, shade_lift;  // the top side: s - dim + lift * nearness

    // Stars: in the rows above star_rows, where the cloud cover is below star_max_cover.
    int star_rows;
    double star_max_cover, star_chance, star_base, star_spread;
    uint32_t star_seed;

    double sun_falloff;  // of the sun's disc from its centre to its rim

    double (*hill_top)(int x);  // the top of the far hills at x
    double haze_reach;
    uint32_t haze_seed;

    // Water: ripples, its shade from the horizon down, the hills' reflection, the sun's path.
    double ripple_x, ripple_y;
    uint32_t ripple_seed;
    double sea_light, sea_fall, mirror_dim, sea_glow, path_widening;
    uint32_t crest_seed;
};

void paint_dusk_sky_and_water(Canvas& c, const DuskLook& look);

}  // namespace brim::art
