/*
 * Checks the way of a picture from the archive into a far buffer, and from there into the band of
 * rows 40 to 151 on the draw page. The buffer holds 112 rows of 320 pixels followed by 768 palette
 * bytes, and may run past the end of its 64 KB segment. The drawing tests therefore place it at
 * awkward offsets, and the loading tests follow picture_read and picture_load through a short
 * archive, a failed open and a full load.
 */
#include <cstring>

#include "display/palette.h"
#include "tests/display/picture_host.h"

namespace display_test {
namespace {

struct BufferCase {
    const char* name;
    FarPtr buffer;
};

// Laid out byte after byte in memory, as the segment step makes the 64 KB wrap continuous.
const BufferCase BUFFER_CASES[] = {
    {"segment_start", {0x3000, 0x0000}},
    {"wraps_in_row_51", {0x3800, 0xC000}},
    {"wraps_after_the_first_byte", {0x3FFF, 0xFFFF}},
    {"wraps_in_the_last_group", {0x3000, static_cast<uint16_t>(0x10000 - 35839)}},
};

class PictureDraw : public DisplayFixture, public ::testing::WithParamInterface<BufferCase> {};

// From offset 0xC000, 16384 bytes are left before the wrap: 51 rows of 320 and 64 pixels of the
// next. In the last case just the final pixel of the 35840 lies beyond it.
TEST_P(PictureDraw, PutsThePictureIntoTheBandReadingOnAcrossTheSegmentWrap) {
    const FarPtr b = GetParam().buffer;
    // What lies at the start of the buffer's own segment, which a wrap inside the segment would read.
    m.memory.write_block(uint32_t{b.seg} * 16, std::vector<uint8_t>(0x10000, 0xEE));
    const auto block = picture_block();
    // Written after the 0xEE fill, which would otherwise overwrite pixels where the two areas
    // overlap.
    m.memory.write_block(sim::linear(b), std::span(block).first(PICTURE_PIXELS));
    video_enter();
    picture_buffer = b;
    fill_pattern();
    Vram want = vram();
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 320; ++x) pixel(want, page_set.draw_page, x, 40 + y) = picture_pixel(x, y);

    picture_draw();
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

INSTANTIATE_TEST_SUITE_P(Buffers, PictureDraw, ::testing::ValuesIn(BUFFER_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PictureHost, PictureReadTakesThePaletteFromBehindThePixelsAcross64KB) {
    // The palette starts 300 bytes before a 64 KB boundary. The archive ends one byte into the
    // block, so the palette is whatever the buffer holds there.
    start_host(1);
    // The first 300 palette bytes lie before the boundary and the other 468 behind it.
    const FarPtr dest{0x4000, static_cast<uint16_t>(0x10000 - PICTURE_PIXELS - 300)};
    // Bytes that a palette copy wrapping inside the segment would pick up instead.
    m.memory.write_block(uint32_t{dest.seg} * 16, std::vector<uint8_t>(0x1000, 0xEE));
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i ^ 0x55);
    m.memory.write_block(sim::linear(dest) + PICTURE_PIXELS, palette);

    const uint32_t n = picture_read(PICTURE_OFFSET, PICTURE_BLOCK_BYTES, dest);
    EXPECT_NE(n, 0u);
    // The result must fit in 16 bits even though the read was cut short.
    EXPECT_EQ(n >> 16, 0u);
    EXPECT_EQ(std::vector<uint8_t>(main_palette, main_palette + 768), palette);
    EXPECT_EQ(m.memory.read8(sim::linear(dest)), picture_pixel(0, 0));  // the one byte that was read
}

TEST_F(PictureHost, PictureLoadOfABlockThatCannotBeOpenedChangesNothing) {
    start_host(PICTURE_BLOCK_BYTES, {PICTURE_OFFSET});
    video_enter();
    picture_buffer = sim::HOST_SHARED_AREA;
    fill_pattern();
    // The buffer and the palette get different marks, so a partial load would show in either.
    m.memory.write_block(sim::linear(picture_buffer), std::vector<uint8_t>(PICTURE_BLOCK_BYTES, 0x77));
    std::memset(main_palette, 0x33, sizeof main_palette);
    const Vram before = vram();
    // Drops the writes made by video_enter, so the log must stay empty through both failing calls.
    writes.clear();

    EXPECT_EQ(picture_read(PICTURE_OFFSET, PICTURE_BLOCK_BYTES, picture_buffer), 0u);
    picture_load(PICTURE_OFFSET);
    EXPECT_EQ(first_difference(vram(), before), "");
    EXPECT_EQ(m.memory.read_block(sim::linear(picture_buffer), PICTURE_BLOCK_BYTES),
              std::vector<uint8_t>(PICTURE_BLOCK_BYTES, 0x77));
    EXPECT_EQ(std::vector<uint8_t>(main_palette, main_palette + 768), std::vector<uint8_t>(768, 0x33));
    EXPECT_TRUE(writes.empty());
}

TEST_F(PictureHost, PictureLoadDrawsTheBlockAndTakesItsPaletteButLeavesTheDac) {
    start_host();
    video_enter();
    picture_buffer = sim::HOST_SHARED_AREA;
    fill_pattern();
    Vram want = vram();
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 320; ++x) pixel(want, page_set.draw_page, x, 40 + y) = picture_pixel(x, y);
    // video_enter blanks the DAC, and that transfer must not count against the check at the end.
    writes.clear();

    picture_load(PICTURE_OFFSET);
    EXPECT_EQ(first_difference(vram(), want), "");
    for (int i = 0; i < 768; ++i) ASSERT_EQ(main_palette[i], picture_palette_byte(i)) << i;
    EXPECT_TRUE(dac_transfers().empty());
}

}  // namespace
}  // namespace display_test
