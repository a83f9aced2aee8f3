#include <algorithm>
#include <cmath>
#include <limits>

#include "art/paint/dusk_sky.h"
#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/title_layout.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

// Long thin streaks low in the sky, kept clear of the lettering above them.
constexpr DuskCloud CLOUDS[] = {
    {47, 60, 150, 1.6, 221}, {53, 196, 320, 2.0, 222}, {58, 96, 176, 1.4, 223},
    {44, 232, 312, 1.3, 224}, {61, 8, 80, 1.2, 225},
};

// A long low ridge across the bay, higher behind the village on the right.
double hill_top(int x) {
    const double ridge = 64.0 - 3.0 * smooth_noise(x, 0, 24.0, 231);
    const double right = x > 250 ? 7.0 * std::sin(std::min(1.0, (x - 250) / 60.0) * 1.5708) : 0.0;
    const double left = x < 90 ? 4.0 * (1.0 - x / 90.0) : 0.0;
    return ridge - right - left;
}

// The stars show through the clouds too: the sky is darker here, later in the evening.
const DuskLook LOOK = {
    .ramps = {SKY, SUN, SEA, GLINT, HAZE, WHITE},
    .width = WIDTH, .height = HEIGHT, .horizon = HORIZON,
    .sun_x = SUN_X, .sun_y = SUN_Y, .sun_r = SUN_R,
    .sky_curve = 1.6, .sky_depth = 0.9,
    .glow_near = 0.30, .glow_near_reach = 40.0, .glow_wide_reach = 120.0,
    .grain_seed = 201,
    .clouds = CLOUDS,
    .wobble = 2.0, .wobble_cell = 30.0, .thin_out = 16.0, .body_cell = 10.0,
    .lit_reach = 80.0, .shade_dim = 0.08, .shade_lift = 0.05,
    .star_rows = 30, .star_max_cover = std::numeric_limits<double>::infinity(), .star_chance = 0.993,
    .star_base = 0.4, .star_spread = 0.45, .star_seed = 207,
    .sun_falloff = 0.7,
    .hill_top = hill_top, .haze_reach = 50.0, .haze_seed = 232,
    .ripple_x = 0.21, .ripple_y = 1.8, .ripple_seed = 241,
    .sea_light = 0.78, .sea_fall = 0.6, .mirror_dim = 0.15, .sea_glow = 0.2, .path_widening = 0.5,
    .crest_seed = 242,
};

}  // namespace

void paint_sky_and_bay(Canvas& c) { paint_dusk_sky_and_water(c, LOOK); }

}  // namespace brim::art::titlemenu
