/*
 * Blends key colours into palette entries and cuts each value to the DAC's steps on the way in.
 */
#include "art/paint/palette_ramps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brim::art {

namespace {

struct Rgb {
    double r, g, b;
};

// Rounds to the nearest integer, then down to a multiple of 4: 190.6 becomes 191, then 188, and
// 255 becomes 252.
uint8_t to_dac_steps(double v) { return static_cast<uint8_t>(static_cast<int>(std::lround(v)) >> 2 << 2); }

}  // namespace

void fill_ramp(Palette& pal, Ramp ramp, std::span<const uint32_t> keys) {
    std::vector<Rgb> k;
    for (const uint32_t c : keys) {
        k.push_back(
            {static_cast<double>(c >> 16 & 0xFF), static_cast<double>(c >> 8 & 0xFF), static_cast<double>(c & 0xFF)});
    }
    for (int i = 0; i < ramp.count; ++i) {
        // With 5 entries and 3 keys, entry 1 gets t = 0.5, halfway between keys 0 and 1.
        const double t =
            ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1) * static_cast<double>(k.size() - 1);
        // The last entry has t = size - 1, where j + 1 would pass the end; holding j back gives f
        // = 1 and so the last key itself. Needs at least two keys.
        const std::size_t j = std::min(static_cast<std::size_t>(t), k.size() - 2);
        const double f = t - static_cast<double>(j);
        const Rgb c = {k[j].r + (k[j + 1].r - k[j].r) * f, k[j].g + (k[j + 1].g - k[j].g) * f,
                       k[j].b + (k[j + 1].b - k[j].b) * f};
        const std::size_t at = 3 * static_cast<std::size_t>(ramp.first + i);
        pal[at] = to_dac_steps(c.r);
        pal[at + 1] = to_dac_steps(c.g);
        pal[at + 2] = to_dac_steps(c.b);
    }
}

void set_entry(Palette& pal, int entry, uint32_t rgb) {
    const std::size_t at = 3 * static_cast<std::size_t>(entry);
    pal[at] = to_dac_steps(rgb >> 16 & 0xFF);
    pal[at + 1] = to_dac_steps(rgb >> 8 & 0xFF);
    pal[at + 2] = to_dac_steps(rgb & 0xFF);
}

}  // namespace brim::art
