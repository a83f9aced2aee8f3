// The clipped transparent blit at natural size.
#include <gtest/gtest.h>

#include "display/pages.h"
#include "sprites/sprite_sheet.h"
#include "tests/sprites/sprite_fixture.h"

namespace {

constexpr uint8_t GROUND = 0xEE;  // what the draw page holds before the blit

// Sparse pixels, so that transparency shows everywhere: every third pixel is colour 0.
uint8_t holes(int c, int r) { return static_cast<uint8_t>((c + r) % 3 == 0 ? 0 : 1 + (c * 7 + r) % 250); }

class SpriteDraw : public SpriteFixture {
protected:
    // The ground is non-zero, so an untouched pixel can be told from one wrongly stored as colour
    // 0.
    SpriteDraw() { fill_page(PAGE_1, GROUND); }

    // The draw page as the blit must leave it: the sprite's non-zero pixels wherever they fall on
    // columns 0..319 and rows 0..199, the ground everywhere else (the hidden columns included).
    std::vector<uint8_t> expected(const SpriteShape& s, int left, int top) const {
        // A byte address holds four pixels, one per plane, so a row is ROW_BYTES * 4 pixels long.
        // The index below counts it as 328, 8 more than are visible.
        std::vector<uint8_t> page(ROW_BYTES * 4 * PAGE_ROWS, GROUND);
        for (int c = 0; c < s.width; ++c)
            for (int r = 0; r < s.height; ++r) {
                const int x = left + c, y = top + r;
                const uint8_t p = s.pixels(c, r);
                if (x >= 0 && x < 320 && y >= 0 && y < 200 && p != 0) page[static_cast<size_t>(y * 328 + x)] = p;
            }
        return page;
    }
};

struct PlacedSprite {
    const char* name;
    // Only size and offsets matter here; the test replaces the pixels with the holes pattern.
    SpriteShape shape;
    int16_t x, y;
    // Stated by hand because geometry alone does not decide it: the blit also rejects by anchor
    // position.
    bool drawn;  // whether anything of it is on screen
};

// The accept window applies to the anchor, before the offset is added. At x = -48 an offset of 50
// would put the left edge at column 2, in full view, yet nothing is drawn; at -47 the edge is at
// column 3 and the sprite appears. The rows behave alike with an offset of 60.
const PlacedSprite PLACEMENTS[] = {
    {"inside", {10, 8, 2, 3}, 100, 50, true},
    {"anchor_at_x_minus_48_draws_nothing_whatever_the_offset", {10, 8, 50, 0}, -48, 10, false},
    {"anchor_at_x_minus_47_is_accepted", {10, 8, 50, 0}, -47, 10, true},
    {"anchor_at_y_minus_48_draws_nothing_whatever_the_offset", {10, 8, 0, 60}, 10, -48, false},
    {"anchor_at_y_minus_47_is_accepted", {10, 8, 0, 60}, 10, -47, true},
    {"anchor_at_x_319_draws_the_first_column", {10, 8, 0, 0}, 319, 10, true},
    {"anchor_at_x_319_with_an_offset_draws_nothing", {10, 8, 1, 0}, 319, 10, false},
    {"anchor_at_x_320_draws_nothing", {10, 8, 0, 0}, 320, 10, false},
    {"top_199_draws_one_row", {10, 8, 0, 0}, 10, 199, true},
    {"bottom_row_199_draws_it_whole", {10, 8, 0, 0}, 10, 192, true},
    {"top_200_draws_nothing", {10, 8, 0, 0}, 10, 200, false},
    {"left_minus_3", {10, 8, 0, 0}, -3, 20, true},
    {"top_minus_5", {10, 8, 0, 0}, 20, -5, true},
    {"top_left_corner", {10, 8, 0, 0}, -7, -6, true},
    {"bottom_right_corner", {10, 8, 0, 0}, 315, 196, true},
    {"wider_than_128_clipped_left_and_right", {200, 3, 0, 0}, -40, 30, true},
    {"taller_than_128_clipped_top_and_bottom", {3, 255, 0, 0}, 30, -30, true},
    {"taller_than_the_screen_bottom", {2, 250, 0, 150}, 30, -40, true},
    {"widest_and_tallest", {255, 255, 0, 0}, 100, -20, true},
    {"wholly_left_of_the_screen", {10, 8, 0, 0}, -10, 20, false},
};

// SpriteDraw already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpriteDrawPlacement : public SpriteDraw, public ::testing::WithParamInterface<PlacedSprite> {};

TEST_P(SpriteDrawPlacement, DrawsExactlyTheVisibleOpaquePixels) {
    const PlacedSprite& c = GetParam();
    SpriteShape shape = c.shape;
    shape.pixels = holes;
    const uint16_t frame = add_sprite(shape);

    sprite_draw(frame, c.x, c.y);

    // A sprite rejected by its anchor needs the bare ground here, since expected() knows nothing
    // of the accept window and would paint it.
    const std::vector<uint8_t> want = c.drawn ? expected(shape, c.x + shape.offset_x, c.y + shape.offset_y)
                                              : std::vector<uint8_t>(ROW_BYTES * 4 * PAGE_ROWS, GROUND);
    EXPECT_EQ(differences(page_pixels(PAGE_1), want), "");
    // The other two pages must still be zero, which catches a blit that runs past either end of
    // the draw page.
    EXPECT_EQ(differences(page_pixels(PAGE_0), std::vector<uint8_t>(ROW_BYTES * 4 * PAGE_ROWS, 0)), "");
    EXPECT_EQ(differences(page_pixels(PAGE_2), std::vector<uint8_t>(ROW_BYTES * 4 * PAGE_ROWS, 0)), "");
    // All four planes are enabled again, so that later writes are not masked.
    EXPECT_EQ(map_mask(), 0x0F);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, SpriteDrawPlacement, ::testing::ValuesIn(PLACEMENTS),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteDraw, LeftClipStartsInPlaneZeroAtTheRowStart) {
    const uint16_t frame = add_sprite({10, 4});
    sprite_draw(frame, -3, 0);
    // Sprite columns 3..9 at screen columns 0..6: column 3 in plane 0 at byte 0 of the row.
    EXPECT_EQ(m.vga.plane(0)[PAGE_1], numbered(3, 0));
    EXPECT_EQ(m.vga.plane(3)[PAGE_1], numbered(6, 0));
    // Four columns on, the same plane comes round again at the next byte: sprite column 7 at
    // screen column 4.
    EXPECT_EQ(m.vga.plane(0)[PAGE_1 + 1], numbered(7, 0));
    for (int x = 0; x < 7; ++x)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(pixel(PAGE_1, x, r), numbered(x + 3, r)) << x << "," << r;
    // The 7 visible columns end at screen column 6, so the next one keeps the ground.
    EXPECT_EQ(pixel(PAGE_1, 7, 0), GROUND);
}

TEST_F(SpriteDraw, TopClipSkipsTheSameRowsInEveryColumn) {
    const uint16_t frame = add_sprite({6, 9});
    sprite_draw(frame, 40, -5);
    for (int c = 0; c < 6; ++c) {
        // With the top at -5, rows 5..8 of the 9 land on screen rows 0..3, and row 4 stays
        // untouched.
        for (int y = 0; y < 4; ++y) EXPECT_EQ(pixel(PAGE_1, 40 + c, y), numbered(c, y + 5)) << c << "," << y;
        EXPECT_EQ(pixel(PAGE_1, 40 + c, 4), GROUND);
    }
}

TEST_F(SpriteDraw, TransparentPixelsAreNeverWritten) {
    const uint16_t frame = add_sprite({8, 8, 0, 0, 0, holes});
    // Of the 64 pixels 21 have c + r divisible by 3 and are transparent, which leaves 43 stores.
    int opaque = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) opaque += holes(c, r) != 0;
    // One store per opaque pixel and no reads of video memory.
    EXPECT_EQ(vram_accesses([&] { sprite_draw(frame, 60, 60); }), static_cast<uint64_t>(opaque));
}

TEST_F(SpriteDraw, WritesTheMapMaskOncePerColumn) {
    const uint16_t frame = add_sprite({12, 30});
    // The register select, one mask per column, and 0x0F at the end.
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, 61, 10); }), 12u + 2u);
    // Clipped columns cost no port write: 12 - 5 = 7 masks remain.
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, -5, 10); }), 7u + 2u);
}

TEST_F(SpriteDraw, ZeroSizedEntriesLeaveTheVgaAlone) {
    const uint16_t flat = add_sprite({10, 0});
    const uint16_t thin = add_sprite({0, 10});
    // A mask the blit does not leave behind, as it ends with 0x0F; finding 0x05 afterwards shows
    // that it returned before touching the register.
    set_map_mask(0x05);
    for (uint16_t frame : {flat, thin}) {
        EXPECT_EQ(port_accesses([&] { sprite_draw(frame, 50, 50); }), 0u);
        EXPECT_EQ(vram_accesses([&] { sprite_draw(frame, 50, 50); }), 0u);
    }
    EXPECT_EQ(map_mask(), 0x05);
}

TEST_F(SpriteDraw, RejectedPlacesLeaveTheVgaAlone) {
    const uint16_t frame = add_sprite({10, 10, 60, 60});
    set_map_mask(0x05);
    // The offset of 60 would bring the left edge to column 12, so it is the anchor that causes the
    // rejection.
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, -48, 0); }), 0u);  // the accept window
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, 320, 0); }), 0u);
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, 0, -48); }), 0u);
    EXPECT_EQ(port_accesses([&] { sprite_draw(frame, 0, 140); }), 0u);  // top 200
    EXPECT_EQ(map_mask(), 0x05);
}

TEST_F(SpriteDraw, ClippedAwayAfterTheSizeTestsStillRestoresTheMapMask) {
    // The anchor at 319 is accepted, but the offset of 1 moves the left edge to column 320, so no
    // column is left to draw. Unlike the rejections above, this path does set the mask to 0x0F.
    const uint16_t frame = add_sprite({10, 10, 1, 0});
    set_map_mask(0x05);
    sprite_draw(frame, 319, 0);
    EXPECT_EQ(map_mask(), 0x0F);
    EXPECT_EQ(differences(page_pixels(PAGE_1), std::vector<uint8_t>(ROW_BYTES * 4 * PAGE_ROWS, GROUND)), "");
}

TEST_F(SpriteDraw, AddressesTheDrawPageThroughItsMirror) {
    const uint16_t frame = add_sprite({4, 4});
    // Makes page_set disagree with the mirror, which still points to PAGE_1.
    page_set.draw_page = PAGE_0;  // only the mirror says where to draw
    sprite_draw(frame, 8, 8);
    EXPECT_EQ(pixel(PAGE_1, 8, 8), numbered(0, 0));
    EXPECT_EQ(pixel(PAGE_0, 8, 8), 0);
}

TEST_F(SpriteDraw, ReadsThePixelBlockThroughItsFarAddress) {
    // Pixel offsets count from the block's start, which here is not at offset 0 of its segment.
    const uint16_t first = add_sprite({3, 3});
    // Values that depend on the position, 200 to 203, so a wrong start or stride shows: pixel (1,
    // 1) is 200 + 2 + 1 = 203.
    const uint16_t second = add_sprite({2, 2, 0, 0, 0, [](int c, int r) { return static_cast<uint8_t>(200 + c * 2 + r); }});
    sprite_draw(second, 0, 0);
    sprite_draw(first, 10, 0);
    EXPECT_EQ(pixel(PAGE_1, 1, 1), 203);
    // Screen column 12 is sprite column 2, as the sprite starts at 10.
    EXPECT_EQ(pixel(PAGE_1, 12, 2), numbered(2, 2));
}

}  // namespace
