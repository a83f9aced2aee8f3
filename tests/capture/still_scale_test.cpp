// Still pictures at N times 320 x 240: every row of the picture shows one row of the screen, every
// screen row shows in its share of rows (6 each at N = 5), and the screen's own size as it is.
#include "tools/capture/still_scale.h"

#include <gtest/gtest.h>

namespace {

using capture::StillScale;

TEST(StillScale, AsItIsIsTheScreensOwnSize) {
    const StillScale s;
    EXPECT_TRUE(s.as_is());
    EXPECT_EQ(s.width(), 320);
    EXPECT_EQ(s.height(), 200);
    for (int y : {0, 1, 199}) {
        EXPECT_EQ(s.source_row(y), y);
        EXPECT_EQ(s.first_row(y), y);
    }
    EXPECT_EQ(s.first_row(200), 200);
}

class Scales : public ::testing::TestWithParam<int> {};

TEST_P(Scales, EveryRowShowsOneScreenRowInOrderAt4To3) {
    const int n = GetParam();
    const StillScale s(n);
    EXPECT_EQ(s.width(), 320 * n);
    EXPECT_EQ(s.height(), 240 * n);
    EXPECT_EQ(s.first_row(0), 0);
    EXPECT_EQ(s.first_row(200), s.height());
    for (int row = 0; row < 200; ++row) {
        const int rows = s.first_row(row + 1) - s.first_row(row);
        // 1.2 N rows each: N + N / 5 rounded either way.
        EXPECT_GE(rows, 6 * n / 5) << "row " << row;
        EXPECT_LE(rows, (6 * n + 4) / 5) << "row " << row;
        for (int y = s.first_row(row); y < s.first_row(row + 1); ++y) ASSERT_EQ(s.source_row(y), row) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(N, Scales, ::testing::Values(1, 2, 3, 4, 5, StillScale::MAX));

TEST(StillScale, AtFiveEveryPixelIsAFiveBySixBlock) {
    const StillScale s(5);
    for (int row = 0; row < 200; ++row) EXPECT_EQ(s.first_row(row + 1) - s.first_row(row), 6) << row;
    std::vector<uint8_t> wide;
    const uint8_t row[] = {1, 2, 3, 4, 5, 6};  // two RGB pixels
    s.widen(row, 3, wide);
    EXPECT_EQ(wide, (std::vector<uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6}));
}

}  // namespace
