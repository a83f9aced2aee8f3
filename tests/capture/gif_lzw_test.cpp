// Our LZW coder against giflib's own: for the same pixels, the same file, byte for byte.
#include "tools/capture/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// giflib's write callback: UserData is the pointer given to EGifOpen, here the growing file.
// Returning the full length tells giflib that every byte was taken.
int append(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// One image of width x height with a 256-colour map, its data from giflib's coder or from ours.
Bytes gif_of(const Bytes& pixels, int width, int height, bool ours) {
    Bytes file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, append, &error);
    EXPECT_NE(gif, nullptr);
    // One colour for all 256 entries is enough, since the test compares coded bytes and both files
    // carry the same map.
    std::vector<GifColorType> colors(256, GifColorType{1, 2, 3});
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, map), GIF_OK);
    if (ours) {
        capture::GifLzw lzw;
        lzw.begin();
        for (int y = 0; y < height; ++y)
            lzw.add(std::span<const uint8_t>(pixels).subspan(static_cast<size_t>(y * width), static_cast<size_t>(width)));
        const Bytes& data = lzw.end();
        // The data is a chain of GIF sub-blocks, each a length byte and that many bytes, closed by
        // a zero length. A block of length 255 moves at on by 256. The loop stops at the zero, and
        // the null call below writes the terminator instead.
        for (size_t at = 0; data[at] != 0; at += data[at] + 1u)
            EXPECT_EQ(at == 0 ? EGifPutCode(gif, 8, &data[at]) : EGifPutCodeNext(gif, &data[at]), GIF_OK);
        EXPECT_EQ(EGifPutCodeNext(gif, nullptr), GIF_OK);
    } else {
        Bytes line(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            // EGifPutLine takes a writable line and may mask its pixels in place, so it gets a
            // copy and pixels stays unchanged.
            std::copy(pixels.begin() + y * width, pixels.begin() + (y + 1) * width, line.begin());
            EXPECT_EQ(EGifPutLine(gif, line.data(), width), GIF_OK);
        }
    }
    // Closing writes the GIF trailer through append, so file is complete only after this.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
    return file;
}

struct Image {
    const char* name;
    int width, height;
    std::function<uint8_t(int x, int y)> pixel;
};

class capture_gif_lzw : public ::testing::TestWithParam<Image> {};

TEST_P(capture_gif_lzw, GivesGiflibsBytes) {
    const Image& im = GetParam();
    Bytes pixels;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) pixels.push_back(im.pixel(x, y));
    const Bytes theirs = gif_of(pixels, im.width, im.height, false);
    const Bytes ours = gif_of(pixels, im.width, im.height, true);
    EXPECT_EQ(ours.size(), theirs.size());
    // Compared as a plain truth value, so a failure does not print both files' bytes; the size
    // check above gives the first hint.
    EXPECT_TRUE(ours == theirs);
}

// A fixed scramble of the position, so each run codes the same pixels. The unsigned type makes
// bits shifted out at the top simply drop.
uint32_t noise(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x * 7919 + y * 104729 + 12345);
    v ^= v << 13;
    v ^= v >> 17;
    v ^= v << 5;
    return v;
}

// With 256 colours, GIF codes 256 and 257 mean clear and end, so new strings start at 258. In
// ToTenBits the first row's 255 neighbouring pairs all differ and take codes 258 to 512, one past
// the largest 9-bit code. OneColour does the opposite, with strings that keep growing longer.
INSTANTIATE_TEST_SUITE_P(
    Images, capture_gif_lzw,
    ::testing::Values(
        // Noise fills the dictionary again and again: clear codes, every width.
        Image{"Noise", 320, 200, [](int x, int y) { return static_cast<uint8_t>(noise(x, y)); }},
        Image{"FewColoursOfNoise", 320, 200, [](int x, int y) { return static_cast<uint8_t>(noise(x, y) % 5); }},
        Image{"OneColour", 320, 200, [](int, int) { return uint8_t{9}; }},
        Image{"Gradient", 320, 200, [](int x, int y) { return static_cast<uint8_t>(x / 5 + y / 4); }},
        Image{"OnePixel", 1, 1, [](int, int) { return uint8_t{200}; }},
        Image{"ASmallRectangle", 7, 3, [](int x, int y) { return static_cast<uint8_t>(x * y); }},
        // Just enough strings to reach the first wider code, and the first 12-bit one.
        Image{"ToTenBits", 256, 2, [](int x, int y) { return static_cast<uint8_t>(x + y * 37); }},
        Image{"ToTwelveBits", 320, 13, [](int x, int y) { return static_cast<uint8_t>(noise(x, y)); }}),
    [](const ::testing::TestParamInfo<Image>& param_info) { return std::string(param_info.param.name); });

}  // namespace
