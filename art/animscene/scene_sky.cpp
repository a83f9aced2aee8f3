/*
 * Paints the still backdrop in two layers, sky and water first and the village over them. The
 * first layer comes from a shared dusk painter, and LOOK hands it the scene's sizes, ramps, sun,
 * clouds and hill outline, so the view is tuned through data and far_hill_top.
 */
#include <algorithm>
#include <cmath>

#include "art/paint/dusk_sky.h"
#include "art/animscene/scene_backdrop.h"
#include "art/animscene/scene_layout.h"
#include "art/animscene/scene_palette.h"

namespace brim::art::animscene {

namespace {

// Long thin streaks, as evening clouds lie; their undersides catch the sun.
constexpr DuskCloud CLOUDS[] = {
    {14, 150, 330, 1.6, 21}, {24, -10, 120, 2.0, 22}, {33, 160, 300, 2.2, 23},
    {41, 10, 150, 1.8, 24},  {47, 250, 330, 1.6, 25}, {52, 120, 205, 1.2, 26},
};

// A ridge across the view that rises into a big hill on the right.
double far_hill_top(int x) {
    const double ridge = 61.5 - 4.0 * smooth_noise(x, 0, 26.0, 31);
    // A quarter sine lifts the hill from x 262 on; at x 319 it adds about 10.5 of its 11 rows. The
    // result is subtracted because smaller rows are higher.
    const double big = x > 262 ? 11.0 * std::sin(std::min(1.0, (x - 262) / 70.0) * 1.5708) : 0.0;
    return ridge - big;
}

const DuskLook LOOK = {
    .ramps = {SKY, SUN, SEA, GLINT, HAZE, WHITE},
    .width = WIDTH, .height = HEIGHT, .horizon = HORIZON,
    .sun_x = SUN_X, .sun_y = SUN_Y, .sun_r = SUN_R,
    .sky_curve = 1.35, .sky_depth = 0.88,
    .glow_near = 0.32, .glow_near_reach = 38.0, .glow_wide_reach = 110.0,
    .grain_seed = 1,
    .clouds = CLOUDS,
    .wobble = 2.5, .wobble_cell = 34.0, .thin_out = 18.0, .body_cell = 11.0,
    .lit_reach = 90.0, .shade_dim = 0.10, .shade_lift = 0.06,
    .star_rows = 22, .star_max_cover = 0.1, .star_chance = 0.994, .star_base = 0.45, .star_spread = 0.4,
    .star_seed = 7,
    .sun_falloff = 0.75,
    .hill_top = far_hill_top, .haze_reach = 45.0, .haze_seed = 32,
    .ripple_x = 0.23, .ripple_y = 1.9, .ripple_seed = 41,
    .sea_light = 0.80, .sea_fall = 0.58, .mirror_dim = 0.16, .sea_glow = 0.18, .path_widening = 0.42,
    .crest_seed = 42,
};

}  // namespace

void paint_sky_and_sea(Canvas& c) { paint_dusk_sky_and_water(c, LOOK); }

Canvas draw_backdrop() {
    // Starting from the first sky colour rather than 0 keeps the unused entry 0 out of any pixel
    // left unpainted.
    Canvas c(WIDTH, HEIGHT, SKY.first);
    paint_sky_and_sea(c);
    paint_village(c);
    return c;
}

}  // namespace brim::art::animscene
