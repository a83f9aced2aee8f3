// A frame of palette bands as one palette: the same colours where they fit, close ones where not.
#include "tools/capture/one_palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> shown(const sim::Frame& f) { return f.rgb(); }

// 64 colours, then from row 120 the same indices through another 64: 128 in all.
sim::Frame two_bands(int second_shift) {
    sim::Frame f;
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>((i % 320) / 5);
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>(i);
    sim::PaletteBand b;
    b.first_row = 120;
    for (size_t i = 0; i < b.palette.size(); ++i) b.palette[i] = static_cast<uint8_t>(i + static_cast<size_t>(second_shift));
    f.bands.push_back(b);
    return f;
}

TEST(capture_one_palette, AtMost256ColoursStayExact) {
    const sim::Frame f = two_bands(1);
    const sim::Frame one = capture::one_palette(f);
    EXPECT_TRUE(one.one_palette());
    EXPECT_EQ(shown(one), shown(f));
}

TEST(capture_one_palette, MoreThan256ColoursComeClose) {
    // Every index on every row, and a second band that shifts each colour: 512 colours.
    sim::Frame f = two_bands(3);
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>(i % 256);
    const sim::Frame one = capture::one_palette(f);
    EXPECT_TRUE(one.one_palette());
    const std::vector<uint8_t> want = shown(f), got = shown(one);
    int worst = 0;
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(want[i] - got[i]));
    EXPECT_LE(worst, 24);
}

TEST(capture_one_palette, AFrameOfOnePaletteComesBackAsItIs) {
    sim::Frame f = two_bands(0);
    f.bands.clear();
    f.pixels[5] = 200;
    const sim::Frame one = capture::one_palette(f);
    EXPECT_EQ(one.pixels, f.pixels);
    EXPECT_EQ(one.palette, f.palette);
}

}  // namespace
