/*
 * Checks image_draw by comparing the whole of video memory with a prediction. A test writes an
 * image into the picture buffer with put_image, lets drawn build the expected planes from a
 * snapshot, and then calls image_draw. The prediction must be made before the draw, because it
 * starts from what video memory holds at that moment. The patterned background makes a stray write
 * visible on whichever page or plane it lands.
 */
#include "display/page_transfers.h"

#include "platform/sim/memory.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

constexpr FarPtr BUFFER{0x3000, 0x0040};

// A HeadedImage in the picture buffer: columns split into four plane blocks.
class ImageDraw : public DisplayFixture {
protected:
    // The pattern goes in last, so it is what the snapshots see whatever video_enter did to video
    // memory.
    ImageDraw() {
        video_enter();
        picture_buffer = BUFFER;
        fill_pattern();
    }
    // Image pixel (c, r); colour 0 among them, which is drawn like any other.
    static uint8_t image_pixel(int c, int r) { return static_cast<uint8_t>((c * 16 + r * 3) & 0xFF); }

    // Writes the width word, the height word as given, then four blocks; block k holds columns k,
    // k + 4 and so on, row after row. At width 12 and 5 rows, block 0 has columns 0, 4 and 8 and
    // is 15 bytes long. Only the low byte of the height word decides how many rows are stored.
    void put_image(uint16_t width, uint16_t height_word) {
        const int rows = height_word & 0xFF;
        const uint32_t base = sim::linear(BUFFER);
        m.memory.write16(base, width);
        m.memory.write16(base + 2, height_word);
        uint32_t o = base + 4;
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < rows; ++r)
                for (int c = k; c < width; c += 4) m.memory.write8(o++, image_pixel(c, r));
        // A draw that reads past the last block picks up 0xFE bytes instead of zeros or leftovers.
        m.memory.write_block(o, std::vector<uint8_t>(64, 0xFE));  // what lies behind the image
    }
    // Clips at row 200 and column 328, the latter being the page's width with its spare columns.
    // It follows page_set.draw_page, so any flip has to come before this call.
    Vram drawn(int16_t x, int16_t y, int width, int rows) const {
        Vram want = vram();
        for (int r = 0; r < rows && y + r < 200; ++r)
            for (int c = 0; c < width && x + c < 328; ++c) pixel(want, page_set.draw_page, x + c, y + r) = image_pixel(c, r);
        return want;
    }
};

struct Place {
    int16_t x, y;
};

class ImagePlaces : public ImageDraw, public ::testing::WithParamInterface<Place> {};

TEST_P(ImagePlaces, LandsOpaqueWithItsTopLeftAtThePlaceAndNowhereElse) {
    put_image(12, 5);
    const Vram want = drawn(GetParam().x, GetParam().y, 12, 5);
    image_draw(GetParam().x, GetParam().y);
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

// The x values cover all four remainders modulo 4, each of which sends block 0 to a different
// plane. The last place ends exactly at the page's corner: 316 + 12 = 328 and 195 + 5 = 200.
INSTANTIATE_TEST_SUITE_P(Places, ImagePlaces,
                         ::testing::Values(Place{0, 0}, Place{1, 7}, Place{2, 40}, Place{3, 9}, Place{61, 145},
                                           Place{316, 195}),
                         [](const auto& tp) {
                             return "x" + std::to_string(tp.param.x) + "y" + std::to_string(tp.param.y);
                         });

TEST_F(ImageDraw, AtX3BlockZeroGoesToPlane3AndTheOthersOneByteOnInPlanes0To2) {
    put_image(4, 1);  // one pixel per block: each block is one byte
    // Overwrites the four pixels right after the 4-byte header. Column 0 lands at x 3, which is
    // plane 3, byte 0; column 1 lands at x 4, which is plane 0, byte 1.
    m.memory.write8(sim::linear(BUFFER) + 4, 0xA0);
    m.memory.write8(sim::linear(BUFFER) + 5, 0xA1);
    m.memory.write8(sim::linear(BUFFER) + 6, 0xA2);
    m.memory.write8(sim::linear(BUFFER) + 7, 0xA3);
    image_draw(3, 0);
    const uint16_t d = page_set.draw_page;
    EXPECT_EQ(m.vga.plane(3)[d], 0xA0);
    EXPECT_EQ(m.vga.plane(0)[d + 1], 0xA1);
    EXPECT_EQ(m.vga.plane(1)[d + 1], 0xA2);
    EXPECT_EQ(m.vga.plane(2)[d + 1], 0xA3);
}

TEST_F(ImageDraw, UsesOnlyTheLowByteOfTheHeight) {
    // Read as a full word the height would be 770 rows.
    put_image(8, 0x0302);  // 2 rows
    const Vram want = drawn(20, 30, 8, 2);
    image_draw(20, 30);
    EXPECT_EQ(first_difference(vram(), want), "");
}

// A header from the archive that is larger than the page: what fits is drawn, the other two pages
// and the rest of video memory keep what they hold.
struct Oversized {
    uint16_t width, height;
    int16_t x, y;
};

class ImageOversized : public ImageDraw, public ::testing::WithParamInterface<Oversized> {};

TEST_P(ImageOversized, KeepsToTheDrawPage) {
    const Oversized& c = GetParam();
    put_image(c.width, c.height);
    const Vram want = drawn(c.x, c.y, c.width, c.height & 0xFF);
    image_draw(c.x, c.y);
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

// In order: too tall, too wide, both, both at the lower right corner, and too wide by a few
// columns. In the last one 3 + 332 = 335, so 7 columns are lost.
INSTANTIATE_TEST_SUITE_P(Headers, ImageOversized,
                         ::testing::Values(Oversized{320, 200, 0, 40}, Oversized{400, 112, 0, 40},
                                           Oversized{600, 100, 0, 150}, Oversized{80, 30, 270, 190},
                                           Oversized{332, 3, 3, 100}),
                         [](const auto& tp) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // spelled-out form.
                             return std::to_string(tp.param.width) + "x" + std::to_string(tp.param.height) + "_at_x" +
                                    std::to_string(tp.param.x) + "y" + std::to_string(tp.param.y);
                         });

TEST_F(ImageDraw, DrawsIntoTheDrawPageAfterAFlip) {
    page_flip_in_display();
    put_image(8, 3);
    const Vram want = drawn(5, 6, 8, 3);
    // Stops the test if the flip did not move drawing to page 0, since the comparison would then
    // prove nothing about the flip.
    ASSERT_EQ(page_set.draw_page, 0);
    image_draw(5, 6);
    EXPECT_EQ(first_difference(vram(), want), "");
}

}  // namespace
}  // namespace display_test
