// Mixing colours in a fixed palette: the RGB mix of two entries, or of an entry and a light,
// matched to the nearest entry of a chosen set. This is how antialiased letters and glows land
// on backgrounds of another ramp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "art/paint/palette_ramps.h"

namespace brim::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb entry_rgb(const Palette& pal, uint8_t entry);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a

class ColourMatcher {
public:
    // The entries of these ramps are the ones a match may give.
    ColourMatcher(const Palette& pal, std::initializer_list<Ramp> ramps);

    const Palette& palette() const { return pal_; }
    // The nearest entry, by distance weighted as the eye weighs red, green and blue.
    uint8_t nearest(Rgb c) const;

private:
    Palette pal_;
    std::vector<uint8_t> entries_;
};

}  // namespace brim::art
