// Palettes of the sample art are built from ramps: runs of entries from shadow to light, each
// given by a few key colours spread evenly along it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "art/paint/pixel_canvas.h"

namespace brim::art {

using Palette = std::array<uint8_t, 768>;  // 8-bit form, as the archive stores it

// Fills the ramp's entries with the key colours (0xRRGGBB) and the steps between them, each value
// rounded to the DAC's 6 bits and stored back in 8-bit form (a multiple of 4).
void fill_ramp(Palette& pal, Ramp ramp, std::span<const uint32_t> keys);
inline void fill_ramp(Palette& pal, Ramp ramp, std::initializer_list<uint32_t> keys) {
    fill_ramp(pal, ramp, std::span<const uint32_t>(keys.begin(), keys.size()));
}

// One entry, in the same form.
void set_entry(Palette& pal, int entry, uint32_t rgb);

}  // namespace brim::art
