/*
 * Checks the copying of a rectangle from the background page back to the draw page. A byte column
 * holds four pixels, one in each plane, so the copy covers whole columns and may restore a few
 * pixels beside the rectangle. The expected memory is worked out from the table's columns and rows
 * before the call, and then all of video memory is compared, which also catches writes outside the
 * rectangle.
 */
#include "display/page_transfers.h"

#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

// Signed, since a rectangle may start left of the row or above the page.
struct Rect {
    int16_t x, y, w, h;
};

// Pixels 5 and 6 both lie in column 1, while 3 and 4 need columns 0 and 1. A row is 328 pixels
// wide, 8 more than are visible, so a rectangle from 318 to 337 is cut after column 81 and keeps
// three columns.
struct RestoreCase {
    const char* name;
    Rect asked;
    // The byte columns and rows that come back from the background page; empty when rows is 0.
    int first_column, columns, first_row, rows;
};

class RectRestore : public DisplayFixture, public ::testing::WithParamInterface<RestoreCase> {
protected:
    RectRestore() {
        video_enter();
        page_flip_in_display();  // draw page 0
        fill_pattern();
    }
    // With rows at 0 the loop does not run, and the expected memory is simply the present one.
    Vram restored(const RestoreCase& c) const {
        Vram want = vram();
        for (int r = c.first_row; r < c.first_row + c.rows; ++r)
            for (int col = c.first_column; col < c.first_column + c.columns; ++col)
                for (int p = 0; p < 4; ++p) {
                    const uint16_t o = static_cast<uint16_t>(ROW_BYTES * r + col);
                    want[at(p, static_cast<uint16_t>(page_set.draw_page + o))] =
                        want[at(p, static_cast<uint16_t>(page_set.background_page + o))];
                }
        return want;
    }
};

const RestoreCase RESTORE_CASES[] = {
    {"inside_one_column", {5, 10, 2, 3}, 1, 1, 10, 3},
    {"across_a_column_boundary", {3, 10, 2, 3}, 0, 2, 10, 3},
    {"exactly_one_column", {8, 0, 4, 1}, 2, 1, 0, 1},
    {"one_pixel_more", {8, 0, 5, 1}, 2, 2, 0, 1},
    {"last_visible_column", {316, 199, 4, 1}, 79, 1, 199, 1},
    {"whole_rows", {0, 50, 328, 2}, 0, 82, 50, 2},
    {"above_the_top", {40, -5, 8, 10}, 10, 2, 0, 5},
    {"below_the_bottom", {40, 195, 8, 10}, 10, 2, 195, 5},
    {"starts_at_200", {40, 200, 8, 10}, 0, 0, 0, 0},
    {"far_below", {40, 250, 8, 10}, 0, 0, 0, 0},
    {"wholly_above", {40, -10, 8, 10}, 0, 0, 0, 0},
    {"zero_width", {40, 20, 0, 10}, 0, 0, 0, 0},
    {"zero_height", {40, 20, 8, 0}, 0, 0, 0, 0},
    // Cut to the row at both ends, so nothing reaches into the neighbouring rows.
    {"left_of_the_row", {-3, 10, 10, 2}, 0, 2, 10, 2},
    {"left_of_the_first_row", {-6, 0, 8, 1}, 0, 1, 0, 1},
    {"right_of_the_row", {318, 10, 20, 2}, 79, 3, 10, 2},
    {"wholly_left", {-20, 10, 10, 2}, 0, 0, 0, 0},
    {"wholly_right", {330, 10, 10, 2}, 0, 0, 0, 0},
};

TEST_P(RectRestore, CopiesTheCoveringColumnsFromTheBackgroundPage) {
    const RestoreCase& c = GetParam();
    // Must be taken before the call, as it copies from the memory that the call changes.
    const Vram want = restored(c);
    rect_restore_clipped(c.asked.x, c.asked.y, c.asked.w, c.asked.h);
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

INSTANTIATE_TEST_SUITE_P(Cases, RectRestore, ::testing::ValuesIn(RESTORE_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Write mode 1 copies all four planes at once through the latches. Setting it must touch the low
// bits alone: 0x48 becomes 0x49 and then 0x48 again.
TEST_F(DisplayFixture, RectRestoreKeepsTheOtherBitsOfTheModeRegister) {
    video_enter();
    m.vga.write_port(0x3CE, 0x05);
    m.vga.write_port(0x3CF, 0x48);  // read mode 1 and the 256-colour shift
    rect_restore(0, 0, 4, 1);
    EXPECT_EQ(m.vga.graphics_reg(0x05), 0x48);
    // Set to write mode 1 by a read-modify-write, back to 0 the same way.
    const auto gc = register_writes(0x3CE);
    ASSERT_EQ(gc.size(), 2u);
    EXPECT_EQ(gc[0].value, 0x49);
    EXPECT_EQ(gc[1].value, 0x48);
}

}  // namespace
}  // namespace display_test
