// The scaled blit and its mirrored twin.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/pages.h"
#include "sprites/sprite_scaled.h"
#include "sprites/sprite_sheet.h"
#include "tests/sprites/sprite_fixture.h"

namespace {

// Checks the scaled blit pixel by pixel against a plain recomputation of its mapping, and counts
// the port and VGA memory accesses it makes. The draw page starts out filled with this colour, so
// transparent pixels and pixels beyond the sprite can be seen to stay untouched. The table cases
// go through expected(), while the smaller tests spell out single pixels. Drawing changes the
// ScaledDraw it is given, so each draw gets a new record.
constexpr uint8_t GROUND = 0xEE;
// Covers all 328 columns, so a stray write into the hidden columns 320..327 shows as a difference.
const std::vector<uint8_t> UNTOUCHED(ROW_BYTES * 4 * PAGE_ROWS, GROUND);

// Transparent wherever c * 3 + r is a multiple of 5, otherwise 1 to 250 and so never 0 by
// accident. holes(1, 2) is 0, holes(1, 0) is 1 + 13 = 14.
uint8_t holes(int c, int r) { return static_cast<uint8_t>((c * 3 + r) % 5 == 0 ? 0 : 1 + (c * 13 + r * 3) % 250); }

class SpriteScaled : public SpriteFixture {
protected:
    // PAGE_1 is the draw page in the fixture's page set. The other two pages stay 0, which the
    // tests use to show they were not written.
    SpriteScaled() { fill_page(PAGE_1, GROUND); }

    // The draw page as the blit must leave it, from the mapping it promises: destination column c
    // of the sprite shows source column c * Sx / 256 (from the right end when mirrored), drawn row
    // r shows source row skip + r * Sy / 256, with Sx = 256 * width / scaled width (Sy alike) and
    // skip the source rows of the rows clipped at the top. Only rows 0..199, columns 0..319.
    std::vector<uint8_t> expected(const SpriteShape& s, ScaledDraw d) const {
        std::vector<uint8_t> page = UNTOUCHED;
        const int w2 = s.width * d.scale_x / 256, h2 = s.height * d.scale_y / 256;
        // Must come before the step computation, which divides by both sizes.
        if (w2 == 0 || h2 == 0) return page;
        const int x0 = d.x + (d.mirrored ? s.mirrored_offset_x : s.offset_x) * d.scale_x / 256;
        const int y0 = d.y + s.offset_y * d.scale_y / 256;
        // The steps come from the rounded size, not from the scale, which keeps the last column
        // inside the sprite. 17 columns at scale 300 become 19, the step is 4352 / 19 = 229, and
        // column 18 reads 18 * 229 / 256 = 16, the last one.
        const int sx = 256 * s.width / w2, sy = 256 * s.height / h2;
        const int first_row = std::max(y0, 0), end_row = std::min(y0 + h2, 200);
        // The skip is rounded to a whole source row and stepping restarts there. With 5 rows at
        // scale 512 and 3 clipped, the skip is 3 * 256 / 512 = 1, and screen row 1 shows source
        // row 1, where counting from the unclipped top would give row 2.
        const int skip = (first_row - y0) * 256 / d.scale_y;
        for (int c = 0; c < w2; ++c) {
            const int x = x0 + c;
            // Clipping at the sides only leaves columns out; c keeps counting from the unclipped
            // edge, so unlike the rows the source steps do not restart.
            if (x < 0 || x >= 320) continue;
            const int source_col = d.mirrored ? s.width - 1 - c * sx / 256 : c * sx / 256;
            for (int y = first_row; y < end_row; ++y) {
                const uint8_t p = s.pixels(source_col, skip + (y - first_row) * sy / 256);
                if (p != 0) page[static_cast<size_t>(y * 328 + x)] = p;
            }
        }
        return page;
    }
};

struct ScaledCase {
    const char* name;
    SpriteShape shape;
    int16_t x, y, scale_x, scale_y;
    uint8_t mirrored;
};

// Several cases sit just past an edge. At x 300, 20 columns at scale 300 become 23, so three would
// land in the hidden columns. The 255-column sprite at scale 96 shrinks to 95, of which 20 are cut
// off at the left.
const ScaledCase CASES[] = {
    {"natural_size", {12, 9, 3, 2, 5}, 100, 50, 256, 256, 0},
    {"half", {10, 10}, 40, 40, 128, 128, 0},
    {"double", {3, 3}, 40, 40, 512, 512, 0},
    {"odd_scales_apart", {17, 11, 4, 6, 2}, 150, 90, 300, 100, 0},
    {"small_scale", {40, 30, 8, 8, 0}, 10, 10, 64, 77, 0},
    {"large_scale", {9, 7, 1, 1, 0}, 200, 100, 700, 650, 0},
    {"offsets_scaled", {20, 10, 4, 6, 8}, 100, 50, 128, 128, 0},
    {"top_clipped", {5, 5}, 60, -3, 512, 512, 0},
    {"top_clipped_by_an_odd_scale", {13, 40}, 60, -17, 200, 333, 0},
    {"bottom_clipped", {8, 30, 0, 10}, 60, 180, 256, 300, 0},
    {"left_clipped_at_natural_size", {10, 6}, -3, 20, 256, 256, 0},
    {"left_clipped_keeps_the_source_steps", {21, 6}, -7, 20, 200, 256, 0},
    {"right_clipped_leaves_the_hidden_columns", {20, 6}, 300, 20, 300, 256, 0},
    {"widest_left_clipped", {255, 4}, -20, 20, 96, 256, 0},
    {"mirrored_natural_size", {12, 9, 3, 2, 7}, 100, 50, 256, 256, 1},
    {"mirrored_half", {10, 10, 0, 0, 4}, 40, 40, 128, 128, 1},
    {"mirrored_odd_scale", {17, 11, 4, 6, 9}, 150, 90, 384, 200, 1},
    {"mirrored_top_and_left_clipped", {15, 15, 0, 0, 2}, -5, -4, 300, 220, 1},
    {"mirrored_right_clipped", {15, 8, 0, 0, 20}, 290, 4, 256, 256, 1},
    {"wholly_below", {10, 10}, 10, 200, 256, 256, 0},
    {"wholly_right", {10, 10}, 320, 10, 256, 256, 0},
    {"wholly_left", {10, 10}, -20, 10, 200, 256, 0},
};

class SpriteScaledCase : public SpriteScaled, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(SpriteScaledCase, DrawsTheScaledPixelsInsideTheScreen) {
    const ScaledCase& c = GetParam();
    SpriteShape shape = c.shape;
    // Has to be set before add_sprite, which writes the pixels into the sheet.
    shape.pixels = holes;
    const uint16_t frame = add_sprite(shape);
    ScaledDraw d{frame, c.x, c.y, c.scale_x, c.scale_y, c.mirrored};

    sprite_draw_scaled(d);

    // Built from the case again, because the draw has already moved the x and y in d.
    const std::vector<uint8_t> want = expected(shape, ScaledDraw{frame, c.x, c.y, c.scale_x, c.scale_y, c.mirrored});
    EXPECT_EQ(differences(page_pixels(PAGE_1), want), "");
    EXPECT_EQ(differences(page_pixels(PAGE_0), std::vector<uint8_t>(UNTOUCHED.size(), 0)), "");
    EXPECT_EQ(differences(page_pixels(PAGE_2), std::vector<uint8_t>(UNTOUCHED.size(), 0)), "");
    EXPECT_EQ(map_mask(), 0x0F);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteScaledCase, ::testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteScaled, NaturalScaleDrawsWhatTheUnscaledBlitDraws) {
    const uint16_t frame = add_sprite({23, 17, 5, 9, 0, holes});
    // With offsets 5 and 9 the left edge falls on columns 5, 106 and 295, three different planes.
    // The last position ends exactly at row 200, so none of them is clipped.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{101, 77}, std::pair{290, 174}}) {
        fill_page(PAGE_1, GROUND);
        sprite_draw(frame, static_cast<int16_t>(x), static_cast<int16_t>(y));
        const std::vector<uint8_t> unscaled = page_pixels(PAGE_1);
        // Wipes the first blit's output, which would otherwise pass for the second one's.
        fill_page(PAGE_1, GROUND);
        ScaledDraw d{frame, static_cast<int16_t>(x), static_cast<int16_t>(y), 256, 256, 0};
        sprite_draw_scaled(d);
        EXPECT_EQ(differences(page_pixels(PAGE_1), unscaled), "") << x << "," << y;
    }
}

TEST_F(SpriteScaled, HalfSizeTakesEveryOtherColumnAndRow) {
    const uint16_t frame = add_sprite({10, 10});
    ScaledDraw d{frame, 40, 40, 128, 128, 0};
    sprite_draw_scaled(d);
    // The step is 256 * 10 / 5 = 512, exactly two source columns or rows for each one drawn.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) EXPECT_EQ(pixel(PAGE_1, 40 + c, 40 + r), numbered(2 * c, 2 * r)) << c << "," << r;
    EXPECT_EQ(pixel(PAGE_1, 45, 40), GROUND);
    EXPECT_EQ(pixel(PAGE_1, 40, 45), GROUND);
}

TEST_F(SpriteScaled, DoubleSizeDoublesEveryPixel) {
    const uint16_t frame = add_sprite({3, 3});
    ScaledDraw d{frame, 41, 40, 512, 512, 0};
    sprite_draw_scaled(d);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) EXPECT_EQ(pixel(PAGE_1, 41 + c, 40 + r), numbered(c / 2, r / 2)) << c << "," << r;
    EXPECT_EQ(pixel(PAGE_1, 47, 40), GROUND);
    EXPECT_EQ(pixel(PAGE_1, 41, 46), GROUND);
}

TEST_F(SpriteScaled, TopClipStartsAtTheSourceRowOfTheClippedRows) {
    // At scale 200 a 10-row sprite is 7 rows high; 3 of them above the screen skip 3 * 256 / 200 = 3
    // source rows, and the 4 drawn rows step by 10 / 7 of a source row from there: 3, 4, 5, 7.
    const uint16_t frame = add_sprite({4, 10, 0, 0, 0});
    ScaledDraw d{frame, 40, -3, 256, 200, 0};
    ASSERT_EQ(10 * 200 / 256, 7);
    sprite_draw_scaled(d);
    // In whole numbers the step is 2560 / 7 = 365, so the rows are 3 + 0, 3 + 365 / 256, 3 + 730 /
    // 256 and 3 + 1095 / 256.
    const int source_rows[] = {3, 4, 5, 7};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(pixel(PAGE_1, 40, y), numbered(0, source_rows[y])) << y;
    EXPECT_EQ(pixel(PAGE_1, 40, 4), GROUND);
    EXPECT_EQ(d.y, clip_top);  // the record is left at the drawn top-left corner
    EXPECT_EQ(d.x, 40);
}

TEST_F(SpriteScaled, TopClipOfTenRowsDrawsSevenFromRowZero) {
    const uint16_t frame = add_sprite({2, 10});
    ScaledDraw d{frame, 40, -3, 256, 256, 0};
    sprite_draw_scaled(d);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(pixel(PAGE_1, 41, y), numbered(1, y + 3)) << y;
    EXPECT_EQ(pixel(PAGE_1, 41, 7), GROUND);
}

TEST_F(SpriteScaled, MirroredTwinReversesTheColumnsAndUsesItsOffset) {
    const uint16_t frame = add_sprite({6, 4, 1, 2, 9});
    ScaledDraw d{frame, 100, 50, 256, 256, 1};
    sprite_draw_scaled(d);
    // The left edge is 100 + 9, from the mirrored offset, while the rows keep the ordinary offset,
    // 50 + 2. Only the column order turns round.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(pixel(PAGE_1, 109 + c, 52 + r), numbered(5 - c, r)) << c << "," << r;
    EXPECT_EQ(pixel(PAGE_1, 101, 52), GROUND);  // where offset_x would have put it
    EXPECT_EQ(d.x, 109);
}

struct EmptyCase {
    const char* name;
    SpriteShape shape;
    int16_t y, scale_x, scale_y;
    uint8_t mirrored;
};

// 1 * 255 / 256 gives 0 columns, and a vertical scale of 0 gives no rows to divide by. The two
// sprites above the screen have their last row at -1, the nearest they can be without showing.
// Scale -256 gives a width of -10, which has to count as empty too.
const EmptyCase EMPTY[] = {
    {"width_rounds_down_to_zero", {1, 10}, 10, 255, 256, 0},
    {"height_rounds_down_to_zero", {10, 1}, 10, 256, 255, 0},
    {"zero_vertical_scale", {10, 10}, 10, 256, 0, 0},
    {"mirrored_width_rounds_down_to_zero", {1, 10}, 10, 255, 256, 1},
    {"ends_above_row_0", {10, 10}, -10, 256, 256, 0},
    {"ends_above_row_0_when_scaled", {10, 10}, -5, 256, 128, 0},
    {"starts_below_the_clip_range", {10, 10}, 200, 256, 256, 0},
    {"negative_scale", {10, 10}, 10, -256, 256, 0},
};

class SpriteScaledEmpty : public SpriteScaled, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(SpriteScaledEmpty, DrawsNothingAndLeavesTheVgaAlone) {
    const EmptyCase& c = GetParam();
    const uint16_t frame = add_sprite(c.shape);
    // Differs from the 0x0F that a finished draw leaves behind, so even a blit that only restored
    // the mask would be noticed.
    set_map_mask(0x05);
    // Runs once for each kind of access, and builds its record anew each time.
    auto draw = [&] {
        ScaledDraw d{frame, 50, c.y, c.scale_x, c.scale_y, c.mirrored};
        sprite_draw_scaled(d);
    };
    EXPECT_EQ(port_accesses(draw), 0u);
    EXPECT_EQ(vram_accesses(draw), 0u);
    EXPECT_EQ(map_mask(), 0x05);
    EXPECT_EQ(differences(page_pixels(PAGE_1), UNTOUCHED), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteScaledEmpty, ::testing::ValuesIn(EMPTY),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteScaled, WritesTheMapMaskOncePerDrawnColumn) {
    const uint16_t frame = add_sprite({10, 20});
    auto draw = [&](int16_t x, uint8_t mirrored) {
        return port_accesses([&] {
            ScaledDraw d{frame, x, 10, 384, 300, mirrored};
            sprite_draw_scaled(d);
        });
    };
    // The register select, one mask per column, and 0x0F at the end.
    EXPECT_EQ(draw(50, 0), 15u + 2u);
    EXPECT_EQ(draw(50, 1), 15u + 2u);
    EXPECT_EQ(draw(-4, 0), 11u + 2u);
    EXPECT_EQ(draw(310, 0), 10u + 2u);
}

TEST_F(SpriteScaled, DrawsIntoTheDrawPage) {
    const uint16_t frame = add_sprite({4, 4});
    draw_page_mirror = PAGE_0;  // the scaled blit goes by the page set itself
    ScaledDraw d{frame, 8, 8, 256, 256, 0};
    sprite_draw_scaled(d);
    EXPECT_EQ(pixel(PAGE_1, 8, 8), numbered(0, 0));
    // The fixture normally sets the mirror to the draw page; only with the two apart can a pixel
    // show which one the blit follows.
    EXPECT_EQ(pixel(PAGE_0, 8, 8), 0);
}

}  // namespace
