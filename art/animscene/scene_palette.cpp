/*
 * Builds the scene's 256-colour table: a shared dusk routine takes thirteen of the ramps, and the
 * four others are laid from five key colours each, dark to light.
 */
#include "art/animscene/scene_palette.h"

#include "art/paint/dusk_keys.h"
#include "art/paint/palette_ramps.h"

namespace brim::art::animscene {

std::array<uint8_t, 768> scene_palette() {
    // Zeroed first, so an entry that nothing fills stays black.
    std::array<uint8_t, 768> pal{};
    dusk_keys::fill_dusk_materials(pal, {SKY, SUN, SEA, GLINT, HAZE, GREEN, STONE, WOOD, ROOF, WALL, LAMP, WHITE, INK});
    fill_ramp(pal, SKIN, {0x4a2418, 0x8a4a30, 0xc07850, 0xe8a878, 0xf8caa0});
    fill_ramp(pal, BLUE, {0x0c1030, 0x1c2a60, 0x30509a, 0x5a7ac8, 0x90a8e0});
    fill_ramp(pal, RED, {0x300810, 0x701420, 0xb02830, 0xe05040, 0xff8466});
    fill_ramp(pal, GINGER, {0x301408, 0x6a2c10, 0xa8501c, 0xd88030, 0xf8b060});
    return pal;
}

}  // namespace brim::art::animscene
