// --picture-scale N: the PNGs and the GIF of a run at N times the 4:3 monitor's 320 x 240, each
// pixel of the screen its block; without it they are the screen's own 320 x 200, as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"

namespace {

// The width and height a GIF's screen descriptor gives.
std::pair<int, int> gif_size(const std::string& bytes) {
    if (bytes.size() < 10) return {0, 0};
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    return {at(6) | at(7) << 8, at(8) | at(9) << 8};
}

class PictureScale : public ::testing::TestWithParam<int> {};

TEST_P(PictureScale, MakesEachPixelItsBlockAt4To3) {
    const int n = GetParam();
    ScratchDir dir;
    const auto plain = run_brim("run animscene --max-frames 201 --png 200=" + (dir / "plain.png").string());
    const auto scaled = run_brim("run animscene --max-frames 201 --picture-scale " + std::to_string(n) + " --png 200=" +
                                 (dir / "scaled.png").string() + " --gif " + (dir / "run.gif").string());
    ASSERT_EQ(plain.status, 3) << plain.err;
    ASSERT_EQ(scaled.status, 3) << scaled.err;
    const RgbImage small = read_png((dir / "plain.png").string());
    const RgbImage large = read_png((dir / "scaled.png").string());
    ASSERT_EQ(large.width, 320 * n);
    ASSERT_EQ(large.height, 240 * n);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            ASSERT_EQ(0, std::memcmp(large.at(x, y), small.at(x / n, y * 200 / large.height), 3)) << x << "," << y;
    EXPECT_EQ(gif_size(read_text(dir / "run.gif")), std::make_pair(320 * n, 240 * n));
}

INSTANTIATE_TEST_SUITE_P(N, PictureScale, ::testing::Values(1, 5, 6));

TEST(PictureScale, WithoutItThePicturesAreTheScreensOwnSize) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --max-frames 11 --png 10=" + (dir / "a.png").string() + " --gif " +
                            (dir / "a.gif").string());
    ASSERT_EQ(r.status, 3) << r.err;
    const RgbImage png = read_png((dir / "a.png").string());
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 200);
    EXPECT_EQ(gif_size(read_text(dir / "a.gif")), std::make_pair(320, 200));
}

}  // namespace
