/*
 * Builds the 256-colour palette of the scene from a few key colours per ramp. scene_palette starts
 * from all zeros and calls fill_ramp once per ramp; each call writes its own range of entries,
 * given by the ramp's first index and count. Colours are interpolated as doubles and cut to
 * multiples of 4 only when stored, so rounding does not add up along a ramp.
 */
#include "tools/archive/scene_palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace brim::archive::scene {

namespace {

// Channels on the 0 to 255 scale, kept as fractions until they are stored.
struct Rgb {
    double r, g, b;
};

// Key colours spread evenly along a ramp; the entries between them are interpolated.
void fill_ramp(std::array<uint8_t, 768>& pal, Ramp ramp, std::initializer_list<uint32_t> keys) {
    std::vector<Rgb> k;
    for (const uint32_t c : keys) {
        // A key is 0xRRGGBB: 0xff9040 gives 255, 144, 64.
        k.push_back(
            {static_cast<double>(c >> 16 & 0xFF), static_cast<double>(c >> 8 & 0xFF), static_cast<double>(c & 0xFF)});
    }
    for (int i = 0; i < ramp.count; ++i) {
        // t is the position among the keys. With 5 entries and 3 keys, entry 1 gets t = 1 / 4 * 2
        // = 0.5, halfway between keys 0 and 1. A ramp of one entry takes the first key and avoids
        // a division by zero.
        const double t =
            ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1) * static_cast<double>(k.size() - 1);
        // The last entry has t = k.size() - 1; capping j keeps k[j + 1] in range and gives f = 1,
        // the last key itself. This needs at least two keys, or the subtraction wraps.
        const std::size_t j = std::min(static_cast<std::size_t>(t), k.size() - 2);
        const double f = t - static_cast<double>(j);
        const Rgb c = {k[j].r + (k[j + 1].r - k[j].r) * f, k[j].g + (k[j + 1].g - k[j].g) * f,
                       k[j].b + (k[j + 1].b - k[j].b) * f};
        const std::size_t at = 3 * static_cast<std::size_t>(ramp.first + i);
        // To the DAC's 6 bits, then back to the 8-bit form the archive stores.
        pal[at] = static_cast<uint8_t>(static_cast<int>(std::lround(c.r)) >> 2 << 2);
        // For example 102.5 rounds to 103 and is stored as 100; 255 becomes 252.
        pal[at + 1] = static_cast<uint8_t>(static_cast<int>(std::lround(c.g)) >> 2 << 2);
        pal[at + 2] = static_cast<uint8_t>(static_cast<int>(std::lround(c.b)) >> 2 << 2);
    }
}

}  // namespace

std::array<uint8_t, 768> scene_palette() {
    // Entries that no ramp covers stay black.
    std::array<uint8_t, 768> pal{};
    fill_ramp(pal, SKY, {0x141036, 0x2a2060, 0x46307a, 0x7a4488, 0xb65a86, 0xe6787a, 0xf8a060, 0xffd07c});
    fill_ramp(pal, SUN, {0xff9040, 0xffc060, 0xfff0c8});
    fill_ramp(pal, SEA, {0x080c22, 0x141e46, 0x26306a, 0x403e82, 0x6a5290, 0x9a6a96});
    fill_ramp(pal, GLINT, {0xa85050, 0xf08448, 0xffc470, 0xfff4c0});
    fill_ramp(pal, HAZE, {0x241c48, 0x4a3466, 0x7a4e7a, 0xa06680});
    fill_ramp(pal, GREEN, {0x0a1412, 0x16281e, 0x26402a, 0x3e5a30, 0x687434, 0xa08c48});
    fill_ramp(pal, STONE, {0x14141e, 0x2c2a38, 0x4a4250, 0x6e5e66, 0x98807a, 0xc4a48e, 0xe8caa4});
    fill_ramp(pal, WOOD, {0x160c0c, 0x341c16, 0x5a3420, 0x86522c, 0xb47840, 0xd89e5c});
    fill_ramp(pal, ROOF, {0x240c14, 0x52181c, 0x882c24, 0xbc4c2c, 0xe47c48});
    fill_ramp(pal, WALL, {0x262440, 0x4a4460, 0x786a80, 0xa88c90, 0xd4ae98, 0xf2d2ae, 0xfff0d4});
    fill_ramp(pal, LAMP, {0x6a3410, 0xc07020, 0xf0b040, 0xffe48c, 0xfffce0});
    fill_ramp(pal, SKIN, {0x4a2418, 0x8a4a30, 0xc07850, 0xe8a878, 0xf8caa0});
    fill_ramp(pal, BLUE, {0x0c1030, 0x1c2a60, 0x30509a, 0x5a7ac8, 0x90a8e0});
    fill_ramp(pal, RED, {0x300810, 0x701420, 0xb02830, 0xe05040, 0xff8466});
    fill_ramp(pal, GINGER, {0x301408, 0x6a2c10, 0xa8501c, 0xd88030, 0xf8b060});
    fill_ramp(pal, WHITE, {0x303448, 0x5a6078, 0x8a90a8, 0xbcbcd0, 0xe4e0ec, 0xfffcf4});
    fill_ramp(pal, INK, {0x06060c, 0x0e0e1a, 0x1a182a});
    return pal;
}

}  // namespace brim::archive::scene
