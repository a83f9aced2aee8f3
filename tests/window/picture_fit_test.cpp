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

struct LayoutCase {
    const char* name;
    int width;
    int height;
    Fit fit;
    bool timeline;
    int pane_width;
    int pane_height;
    window::Layout layout;
};

class WindowLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayout, LeavesThePictureAt4To3BesideTheTimelineAndThePane) {
    const LayoutCase& c = GetParam();
    const window::Layout l = window::window_layout(c.width, c.height, c.fit, c.timeline, c.pane_width, c.pane_height);
    EXPECT_EQ(l.picture, c.layout.picture) << l.picture.x << "," << l.picture.y << " " << l.picture.w << "x" << l.picture.h;
    EXPECT_EQ(l.timeline, c.layout.timeline) << l.timeline.x << "," << l.timeline.y << " " << l.timeline.w << "x" << l.timeline.h;
    EXPECT_EQ(l.pane, c.layout.pane) << l.pane.x << "," << l.pane.y << " " << l.pane.w << "x" << l.pane.h;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayout,
    ::testing::Values(
        // Neither: the picture alone, as picture_rect places it.
        LayoutCase{"neither", 1200, 600, Fit::Whole, false, 0, 0, {{280, 60, 640, 480}, {}, {}}},
        // The window grown by the strip: the picture where it was, the bar right under it.
        LayoutCase{"timeline_grown", 960, 744, Fit::Whole, true, 0, 0, {{0, 0, 960, 720}, {0, 720, 960, 24}, {}}},
        // One line short: the picture falls to the next multiple down, the bar under it.
        LayoutCase{"timeline_one_short", 960, 743, Fit::Whole, true, 0, 0, {{160, 119, 640, 480}, {160, 599, 640, 24}, {}}},
        LayoutCase{"timeline_fill", 960, 720, Fit::Fill, true, 0, 0, {{16, 0, 928, 696}, {16, 696, 928, 24}, {}}},
        // The pane at its own size on the right, the picture in what is left.
        LayoutCase{"pane_grown", 1952, 720, Fit::Whole, false, 992, 702, {{0, 0, 960, 720}, {}, {960, 0, 992, 702}}},
        // Lower than the sheet: the sheet as tall as the window.
        LayoutCase{"pane_lower", 1600, 351, Fit::Fill, false, 992, 702, {{318, 0, 468, 351}, {}, {1104, 0, 496, 351}}},
        // Too narrow for both: the picture keeps half the window.
        LayoutCase{"pane_half_the_width", 1280, 1024, Fit::Whole, false, 992, 702, {{0, 272, 640, 480}, {}, {640, 0, 640, 452}}},
        // One column short of the picture's room: the pane gives it up, a little smaller.
        LayoutCase{"pane_one_short", 1951, 720, Fit::Whole, false, 992, 702, {{0, 0, 960, 720}, {}, {960, 0, 991, 701}}},
        LayoutCase{"both", 1952, 744, Fit::Whole, true, 992, 702, {{0, 0, 960, 720}, {0, 720, 960, 24}, {960, 0, 992, 702}}},
        LayoutCase{"too_low_for_a_picture", 960, 24, Fit::Whole, true, 0, 0, {{}, {}, {}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(WindowGrowth, IsTheStripAndThePaneAtTheWindowsHeight) {
    EXPECT_EQ(window::window_growth(720, false, 0, 0), (window::Growth{0, 0}));
    EXPECT_EQ(window::window_growth(720, true, 0, 0), (window::Growth{0, 24}));
    EXPECT_EQ(window::window_growth(720, false, 992, 702), (window::Growth{992, 0}));
    EXPECT_EQ(window::window_growth(351, false, 992, 702), (window::Growth{496, 0}));
    // With the strip the pane has its 24 lines more to be tall in.
    EXPECT_EQ(window::window_growth(327, true, 992, 702), (window::Growth{496, 24}));
}

TEST(RectContains, HasItsFirstPixelsAndNotThoseAfter) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(window::contains(r, 10, 20));
    EXPECT_TRUE(window::contains(r, 39, 59));
    EXPECT_FALSE(window::contains(r, 40, 59));
    EXPECT_FALSE(window::contains(r, 39, 60));
    EXPECT_FALSE(window::contains(r, 9, 20));
    EXPECT_FALSE(window::contains(Rect{}, 0, 0));
}

}  // namespace
