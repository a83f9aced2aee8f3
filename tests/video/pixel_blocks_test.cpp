// The enlargement into the encoders' pixel formats: each pixel a block of its own bytes, BT.709's
// limited-range values for the pure colours, colour samples across pixels their mean, and nothing
// written past a row's width.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tools/video/pixel_blocks.h"

namespace {

using video::Planes;

// Red, green / blue, white.
const std::vector<uint8_t> FOUR = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

struct Yuv {
    std::vector<uint8_t> y, u, v;
    int stride = 0, chroma_stride = 0;
    Planes planes() { return {{y.data(), u.data(), v.data()}, {stride, chroma_stride, chroma_stride}}; }
    uint8_t at(const std::vector<uint8_t>& plane, int s, int x, int y_) const { return plane[static_cast<size_t>(y_ * s + x)]; }
};

// Planes for a 2 x 2 picture at `scale`, each row 8 bytes longer than it needs, filled with 0xEE.
Yuv yuv_for(int scale) {
    Yuv p;
    p.stride = 2 * scale + 8;
    p.chroma_stride = scale + 8;
    p.y.assign(static_cast<size_t>(p.stride) * 2 * scale, 0xEE);
    p.u.assign(static_cast<size_t>(p.chroma_stride) * scale, 0xEE);
    p.v = p.u;
    return p;
}

TEST(PixelBlocks, PureColoursHaveTheirBt709Values) {
    Yuv p = yuv_for(2);
    video::blocks_to_yuv420(FOUR.data(), 2, 2, 2, p.planes());
    // Luma of each 2 x 2 block; colour of each pixel's one sample.
    const std::array<std::array<int, 3>, 4> want = {{{63, 102, 240}, {173, 42, 26}, {32, 240, 118}, {235, 128, 128}}};
    for (int i = 0; i < 4; ++i) {
        const int bx = i % 2, by = i / 2;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(p.at(p.y, p.stride, 2 * bx + dx, 2 * by + dy), want[i][0]) << "pixel " << i;
        EXPECT_EQ(p.at(p.u, p.chroma_stride, bx, by), want[i][1]) << "pixel " << i;
        EXPECT_EQ(p.at(p.v, p.chroma_stride, bx, by), want[i][2]) << "pixel " << i;
    }
    EXPECT_EQ(p.at(p.y, p.stride, 4, 0), 0xEE) << "past the row";
    EXPECT_EQ(p.at(p.u, p.chroma_stride, 2, 1), 0xEE) << "past the row";
}

TEST(PixelBlocks, BlackAndWhiteAreTheEndsOfTheLimitedRange) {
    const std::vector<uint8_t> grey = {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255};
    Yuv p = yuv_for(2);
    video::blocks_to_yuv420(grey.data(), 2, 2, 2, p.planes());
    EXPECT_EQ(p.at(p.y, p.stride, 0, 0), 16);
    EXPECT_EQ(p.at(p.y, p.stride, 2, 0), 235);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(p.at(p.u, p.chroma_stride, x, 0), 128);
        EXPECT_EQ(p.at(p.v, p.chroma_stride, x, 1), 128);
    }
}

// At scale 1 one colour sample covers all four pixels; at 3 the middle sample of each row and
// column lies across two pixels: the mean of what it covers (Cb of red, green, blue, white:
// 102.34, 41.66, 240, 128).
TEST(PixelBlocks, AColourSampleAcrossPixelsIsTheirMean) {
    Yuv one = yuv_for(1);
    video::blocks_to_yuv420(FOUR.data(), 2, 2, 1, one.planes());
    EXPECT_EQ(one.at(one.u, one.chroma_stride, 0, 0), 128);  // (102.34 + 41.66 + 240 + 128) / 4 = 128
    EXPECT_EQ(one.at(one.y, one.stride, 1, 1), 235);
    Yuv three = yuv_for(3);
    video::blocks_to_yuv420(FOUR.data(), 2, 2, 3, three.planes());
    EXPECT_EQ(three.at(three.u, three.chroma_stride, 0, 0), 102) << "red alone";
    EXPECT_EQ(three.at(three.u, three.chroma_stride, 1, 0), 72) << "red and green";
    EXPECT_EQ(three.at(three.u, three.chroma_stride, 1, 1), 128) << "all four";
    EXPECT_EQ(three.at(three.u, three.chroma_stride, 2, 2), 128) << "white alone";
    EXPECT_EQ(three.at(three.y, three.stride, 2, 2), 63) << "red's block is 3 x 3";
    EXPECT_EQ(three.at(three.y, three.stride, 3, 2), 173);
    EXPECT_EQ(three.at(three.y, three.stride, 2, 3), 32);
}

TEST(PixelBlocks, FfvOnesRgbIsBlueGreenRedInBlocks) {
    const int scale = 3, stride = 2 * scale * 4 + 4;
    std::vector<uint8_t> plane(static_cast<size_t>(stride) * 2 * scale, 0xEE);
    video::blocks_to_bgr0(FOUR.data(), 2, 2, scale, Planes{{plane.data(), nullptr, nullptr}, {stride, 0, 0}});
    const auto px = [&](int x, int y) { return std::vector<uint8_t>(&plane[y * stride + x * 4], &plane[y * stride + x * 4 + 4]); };
    EXPECT_EQ(px(0, 0), (std::vector<uint8_t>{0, 0, 255, 0}));
    EXPECT_EQ(px(2, 2), (std::vector<uint8_t>{0, 0, 255, 0}));
    EXPECT_EQ(px(3, 2), (std::vector<uint8_t>{0, 255, 0, 0}));
    EXPECT_EQ(px(2, 3), (std::vector<uint8_t>{255, 0, 0, 0}));
    EXPECT_EQ(px(5, 5), (std::vector<uint8_t>{255, 255, 255, 0}));
    EXPECT_EQ(plane[static_cast<size_t>(2 * scale * 4)], 0xEE) << "past the row";
}

}  // namespace
