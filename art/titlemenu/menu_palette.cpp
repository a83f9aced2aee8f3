/*
 * Builds the menu's palette ramp by ramp, each from a few key colours spread over the entries
 * menu_palette.h gives it.
 */
#include "art/titlemenu/menu_palette.h"

#include "art/paint/dusk_keys.h"

namespace brim::art::titlemenu {

Palette menu_palette() {
    // Zeroed first, because no ramp covers entries 0 and 147 and both must stay black.
    Palette pal{};
    // The scene's dusk, in fewer steps: the same hand, a wider view.
    dusk_keys::fill_dusk_materials(pal, {SKY, SUN, SEA, GLINT, HAZE, GREEN, STONE, WOOD, ROOF, WALL, LAMP, WHITE, INK});
    fill_ramp(pal, GOLD, {0x1e0c08, 0x4a2210, 0x8a4a18, 0xc07a24, 0xe8a838, 0xf8d060, 0xfff0a8, 0xfffce8});

    // The second entry is BAND, so changing the darkest keys also changes the intro's background.
    fill_ramp(pal, NIGHT, {0x060812, 0x0e1630, 0x182650, 0x24346a, 0x405490, 0x7080b8, 0xb0b8e0});
    fill_ramp(pal, MEDAL, {0x2a1206, 0x623410, 0xa0621c, 0xd89a30, 0xf8cc58, 0xfff0b0, 0xffffff});
    fill_ramp(pal, DUSK, {0x1c1a4a, 0x3c2e70, 0x74407e, 0xc05a70, 0xf08a58, 0xffc070});
    fill_ramp(pal, SHADOW, {0x05040c, 0x0c0a1c, 0x1c1630});

    fill_ramp(pal, PAPER, {0x2a1408, 0x553015, 0x8a5a30, 0xb88a58, 0xd8b47e, 0xecd2a0, 0xf8e8c4});
    fill_ramp(pal, SEAL, {0x3a0608, 0x7a1014, 0xb82424, 0xe85a44});
    fill_ramp(pal, BRASS, {0x201004, 0x5a3410, 0x9a6420, 0xd09a38, 0xf4cc68, 0xfff4c0});
    fill_ramp(pal, PLANK, {0x120806, 0x2c160c, 0x4a2812, 0x6e3e1a, 0x925628, 0xb0703a});
    fill_ramp(pal, GLOW, {0xb06010, 0xf0a030, 0xffd870, 0xffffd8});
    // Four keys for four entries: the arrow's rim uses the first, its white the last two.
    fill_ramp(pal, POINTER, {0x000000, 0x5a6078, 0xc8ccd8, 0xffffff});
    return pal;
}

}  // namespace brim::art::titlemenu
