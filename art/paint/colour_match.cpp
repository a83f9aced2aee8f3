/*
 * Reads palette entries as RGB, blends them, and searches a chosen set of entries for the one
 * closest to a blended colour.
 */
#include "art/paint/colour_match.h"

#include <limits>

namespace brim::art {

Rgb entry_rgb(const Palette& pal, uint8_t entry) {
    // Three bytes per entry: entry 10 is read from bytes 30 to 32.
    const std::size_t at = 3 * std::size_t{entry};
    return {static_cast<double>(pal[at]), static_cast<double>(pal[at + 1]), static_cast<double>(pal[at + 2])};
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

ColourMatcher::ColourMatcher(const Palette& pal, std::initializer_list<Ramp> ramps) : pal_(pal) {
    for (const Ramp& r : ramps) {
        for (int i = 0; i < r.count; ++i) entries_.push_back(static_cast<uint8_t>(r.first + i));
    }
}

// Needs at least one entry in the set, since front() is taken unchecked. On a tie the entry listed
// first wins, so ramp order matters.
uint8_t ColourMatcher::nearest(Rgb c) const {
    uint8_t best = entries_.front();
    double best_d = std::numeric_limits<double>::max();
    for (const uint8_t e : entries_) {
        const Rgb p = entry_rgb(pal_, e);
        const double dr = p.r - c.r;
        const double dg = p.g - c.g;
        const double db = p.b - c.b;
        const double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

}  // namespace brim::art
