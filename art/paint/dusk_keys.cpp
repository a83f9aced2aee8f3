/*
 * Spreads the shared key colours over a picture's own entries: the lower-case members say where
 * each ramp lies, the upper-case lists what goes in it.
 */
#include "art/paint/dusk_keys.h"

namespace brim::art::dusk_keys {

void fill_dusk_materials(Palette& pal, const Materials& m) {
    fill_ramp(pal, m.sky, SKY);
    fill_ramp(pal, m.sun, SUN);
    fill_ramp(pal, m.sea, SEA);
    fill_ramp(pal, m.glint, GLINT);
    fill_ramp(pal, m.haze, HAZE);
    fill_ramp(pal, m.green, GREEN);
    fill_ramp(pal, m.stone, STONE);
    fill_ramp(pal, m.wood, WOOD);
    fill_ramp(pal, m.roof, ROOF);
    fill_ramp(pal, m.wall, WALL);
    fill_ramp(pal, m.lamp, LAMP);
    fill_ramp(pal, m.white, WHITE);
    fill_ramp(pal, m.ink, INK);
}

}  // namespace brim::art::dusk_keys
