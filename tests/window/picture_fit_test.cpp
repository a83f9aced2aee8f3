// The picture's place in the window: 4:3 at every size, whole multiples of 320 x 240 unless the
// window is to be filled, and the pointer's pixel under any point of the window.
#include <gtest/gtest.h>

#include "tools/window/picture_fit.h"

namespace {

using window::Fit;
using window::Rect;

struct FitCase {
    const char* name;
    int width;
    int height;
    Fit fit;
    Rect picture;
};

class PictureRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureRect, IsAt4To3CentredWithBars) {
    const FitCase& c = GetParam();
    const Rect r = window::picture_rect(c.width, c.height, c.fit);
    EXPECT_EQ(r, c.picture) << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureRect,
    ::testing::Values(
        FitCase{"opening_size", 960, 720, Fit::Whole, {0, 0, 960, 720}},
        FitCase{"wide_whole", 1200, 600, Fit::Whole, {280, 60, 640, 480}},
        FitCase{"wide_fill", 1200, 600, Fit::Fill, {200, 0, 800, 600}},
        FitCase{"tall_whole", 700, 1000, Fit::Whole, {30, 260, 640, 480}},
        FitCase{"tall_fill", 700, 1000, Fit::Fill, {0, 237, 700, 525}},
        // One pixel short of the next multiple in either direction keeps the one below.
        FitCase{"one_short_across", 1279, 960, Fit::Whole, {159, 120, 960, 720}},
        FitCase{"one_short_down", 1280, 959, Fit::Whole, {160, 119, 960, 720}},
        FitCase{"exactly_the_next", 1280, 960, Fit::Whole, {0, 0, 1280, 960}},
        // Below one multiple there is no whole size: the largest 4:3 that fits.
        FitCase{"smallest_whole", 320, 240, Fit::Whole, {0, 0, 320, 240}},
        FitCase{"below_smallest", 319, 240, Fit::Whole, {0, 0, 319, 239}},
        FitCase{"full_hd_whole", 1920, 1080, Fit::Whole, {320, 60, 1280, 960}},
        FitCase{"full_hd_fill", 1920, 1080, Fit::Fill, {240, 0, 1440, 1080}},
        FitCase{"empty", 0, 600, Fit::Whole, {0, 0, 0, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PicturePixel, MapsTheWindowOntoThe320By200Screen) {
    const Rect r = window::picture_rect(1200, 600, Fit::Whole);  // 640 x 480 at 280, 60
    EXPECT_EQ(window::picture_pixel(r, 280, 60), (window::Pixel{0, 0}));
    EXPECT_EQ(window::picture_pixel(r, 281, 62), (window::Pixel{0, 0}));
    EXPECT_EQ(window::picture_pixel(r, 282, 63), (window::Pixel{1, 1}));  // rows 2.4 lines tall
    EXPECT_EQ(window::picture_pixel(r, 919, 539), (window::Pixel{319, 199}));
    EXPECT_EQ(window::picture_pixel(r, 600, 300), (window::Pixel{160, 100}));
}

TEST(PicturePixel, OverTheBarsIsTheNearestEdge) {
    const Rect r = window::picture_rect(1200, 600, Fit::Whole);
    EXPECT_EQ(window::picture_pixel(r, 279, 59), (window::Pixel{0, 0}));
    EXPECT_EQ(window::picture_pixel(r, 0, 300), (window::Pixel{0, 100}));
    EXPECT_EQ(window::picture_pixel(r, 920, 540), (window::Pixel{319, 199}));
    EXPECT_EQ(window::picture_pixel(r, 1199, 0), (window::Pixel{319, 0}));
    EXPECT_EQ(window::picture_pixel(r, -5, -5), (window::Pixel{0, 0}));
}

}  // namespace
