/*
 * Builds the scene's whole palette by writing one ramp after another into a zeroed array, so bytes
 * that no ramp covers stay 0. The painters pick colours through the same ramp constants, so a
 * change to a ramp's keys recolours whatever is drawn with it.
 */
#include "art/scene_palette.h"

#include "art/dusk_keys.h"
#include "art/palette_ramps.h"

namespace brim::art::scene {

std::array<uint8_t, 768> scene_palette() {
    std::array<uint8_t, 768> pal{};
    fill_ramp(pal, SKY, dusk_keys::SKY);
    fill_ramp(pal, SUN, dusk_keys::SUN);
    fill_ramp(pal, SEA, dusk_keys::SEA);
    fill_ramp(pal, GLINT, dusk_keys::GLINT);
    fill_ramp(pal, HAZE, dusk_keys::HAZE);
    fill_ramp(pal, GREEN, dusk_keys::GREEN);
    fill_ramp(pal, STONE, dusk_keys::STONE);
    fill_ramp(pal, WOOD, dusk_keys::WOOD);
    fill_ramp(pal, ROOF, dusk_keys::ROOF);
    fill_ramp(pal, WALL, dusk_keys::WALL);
    fill_ramp(pal, LAMP, dusk_keys::LAMP);
    // This ramp and the next three have their keys written here, from dark to light.
    fill_ramp(pal, SKIN, {0x4a2418, 0x8a4a30, 0xc07850, 0xe8a878, 0xf8caa0});
    fill_ramp(pal, BLUE, {0x0c1030, 0x1c2a60, 0x30509a, 0x5a7ac8, 0x90a8e0});
    fill_ramp(pal, RED, {0x300810, 0x701420, 0xb02830, 0xe05040, 0xff8466});
    fill_ramp(pal, GINGER, {0x301408, 0x6a2c10, 0xa8501c, 0xd88030, 0xf8b060});
    fill_ramp(pal, WHITE, dusk_keys::WHITE);
    fill_ramp(pal, INK, dusk_keys::INK);
    return pal;
}

}  // namespace brim::art::scene
