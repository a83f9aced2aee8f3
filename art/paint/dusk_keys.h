// The key colours of the harbour at dusk that the scene and the title picture share, so that both
// are painted in one hand: each list runs from shadow to light, 0xRRGGBB, for fill_ramp.
#pragma once

#include <cstdint>

#include "art/paint/palette_ramps.h"

namespace brim::art::dusk_keys {

inline constexpr uint32_t SKY[] = {0x141036, 0x2a2060, 0x46307a, 0x7a4488, 0xb65a86, 0xe6787a, 0xf8a060, 0xffd07c};
inline constexpr uint32_t SUN[] = {0xff9040, 0xffc060, 0xfff0c8};
inline constexpr uint32_t SEA[] = {0x080c22, 0x141e46, 0x26306a, 0x403e82, 0x6a5290, 0x9a6a96};
inline constexpr uint32_t GLINT[] = {0xa85050, 0xf08448, 0xffc470, 0xfff4c0};
inline constexpr uint32_t HAZE[] = {0x241c48, 0x4a3466, 0x7a4e7a, 0xa06680};
inline constexpr uint32_t GREEN[] = {0x0a1412, 0x16281e, 0x26402a, 0x3e5a30, 0x687434, 0xa08c48};
inline constexpr uint32_t STONE[] = {0x14141e, 0x2c2a38, 0x4a4250, 0x6e5e66, 0x98807a, 0xc4a48e, 0xe8caa4};
inline constexpr uint32_t WOOD[] = {0x160c0c, 0x341c16, 0x5a3420, 0x86522c, 0xb47840, 0xd89e5c};
inline constexpr uint32_t ROOF[] = {0x240c14, 0x52181c, 0x882c24, 0xbc4c2c, 0xe47c48};
inline constexpr uint32_t WALL[] = {0x262440, 0x4a4460, 0x786a80, 0xa88c90, 0xd4ae98, 0xf2d2ae, 0xfff0d4};
inline constexpr uint32_t LAMP[] = {0x6a3410, 0xc07020, 0xf0b040, 0xffe48c, 0xfffce0};
inline constexpr uint32_t WHITE[] = {0x303448, 0x5a6078, 0x8a90a8, 0xbcbcd0, 0xe4e0ec, 0xfffcf4};
inline constexpr uint32_t INK[] = {0x06060c, 0x0e0e1a, 0x1a182a};

// Where a picture keeps the materials both pictures share; fill_dusk_materials gives each its keys.
struct Materials {
    Ramp sky, sun, sea, glint, haze, green, stone, wood, roof, wall, lamp, white, ink;
};
void fill_dusk_materials(Palette& pal, const Materials& m);

}  // namespace brim::art::dusk_keys
