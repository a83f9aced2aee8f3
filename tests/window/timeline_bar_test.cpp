// The timeline's hit-testing and drawing: the frame under each column, the marker's column, and
// the colours of the strip on either side of the frame on screen.
#include <gtest/gtest.h>

#include <vector>

#include "tools/window/timeline_bar.h"

namespace {

using window::timeline_column;
using window::timeline_frame_at;

// One row of the hit table. The strip's first and last 8 columns lie outside the track, and a
// column there, or past the strip altogether, takes the frame at the nearer end. With no width or
// nothing played the answer is frame 0.
struct HitCase {
    const char* name;
    int x;
    int width;
    // The number of the last frame, not a count: the track's end gives exactly this value, so 1000
    // played means frames 0 to 1000.
    uint32_t played;
    uint32_t frame;
};

class TimelineHit : public ::testing::TestWithParam<HitCase> {};

// The frame is the column's share of the track times the last frame: column 207 is 199 steps in,
// and 199 * 1000 / 200 = 995.
TEST_P(TimelineHit, PicksTheFrameUnderTheColumn) {
    const HitCase& c = GetParam();
    EXPECT_EQ(timeline_frame_at(c.x, c.width, c.played), c.frame);
}

// A 217-column strip: the track runs from column 8 to 208, 200 steps.
INSTANTIATE_TEST_SUITE_P(
    Columns, TimelineHit,
    ::testing::Values(HitCase{"track_start", 8, 217, 1000, 0}, HitCase{"left_of_the_track", 0, 217, 1000, 0},
                      HitCase{"one_in", 9, 217, 1000, 5}, HitCase{"middle", 108, 217, 1000, 500},
                      HitCase{"track_end", 208, 217, 1000, 1000}, HitCase{"one_before_the_end", 207, 217, 1000, 995},
                      HitCase{"right_of_the_track", 216, 217, 1000, 1000}, HitCase{"far_right", 5000, 217, 1000, 1000},
                      // Fewer frames than columns: to the nearest frame.
                      HitCase{"rounds_down", 8 + 33, 217, 3, 0}, HitCase{"rounds_up", 8 + 34, 217, 3, 1},
                      HitCase{"nothing_played", 100, 217, 0, 0}, HitCase{"no_width", 3, 0, 50, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(TimelineColumn, EachFramesMarkerPicksItBack) {
    // 200 is the most this round trip can hold for: the track's 201 columns then have one frame
    // each. With 1000 played about five frames share a column, and a marker no longer tells them
    // apart.
    for (const uint32_t played : {0u, 1u, 7u, 200u}) {
        for (uint32_t f = 0; f <= played; ++f)
            EXPECT_EQ(timeline_frame_at(timeline_column(f, 217, played), 217, played), f) << f << " of " << played;
    }
    EXPECT_EQ(timeline_column(0, 217, 1000), 8);
    EXPECT_EQ(timeline_column(1000, 217, 1000), 208);
    EXPECT_EQ(timeline_column(5000, 217, 1000), 208) << "a frame past the end is marked at the end";
}

struct Strip {
    int width, height;
    std::vector<uint8_t> rgb;
    window::Colour at(int x, int y) const {
        // Rows are packed with no padding, three bytes a pixel: (58, 12) in a 217-wide strip
        // starts at byte (12 * 217 + 58) * 3 = 7986. Nothing checks the range, so x and y must lie
        // inside the strip.
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Strip drawn(const window::TimelineState& state, int width = 217, int height = 24) {
    // The buffer needs its full size before the call, since drawing does not enlarge it. The 0xAB
    // filling shows up pixels that were never drawn.
    Strip s{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 0xAB)};
    window::draw_timeline(s.rgb, width, height, state);
    return s;
}

TEST(TimelineDrawing, LightsTheFramesUpToTheOneOnScreenAndDimsTheBranchAhead) {
    const Strip s = drawn({250, 1000, true});  // the marker at column 58
    const int mid = 12;
    EXPECT_EQ(s.at(0, mid), window::TIMELINE_BACKGROUND);
    EXPECT_EQ(s.at(7, mid), window::TIMELINE_BACKGROUND);
    EXPECT_EQ(s.at(8, mid), window::TIMELINE_BEHIND);
    EXPECT_EQ(s.at(56, mid), window::TIMELINE_BEHIND);
    // The marker is three columns wide, one either side of its own, and covers the track there.
    for (int x = 57; x <= 59; ++x) EXPECT_EQ(s.at(x, mid), window::TIMELINE_MARK) << x;
    EXPECT_EQ(s.at(60, mid), window::TIMELINE_AHEAD);
    EXPECT_EQ(s.at(208, mid), window::TIMELINE_AHEAD);
    EXPECT_EQ(s.at(209, mid), window::TIMELINE_BACKGROUND);
    // The track is a band through the middle; the marker runs almost the strip's height.
    EXPECT_EQ(s.at(100, 0), window::TIMELINE_BACKGROUND);
    EXPECT_EQ(s.at(100, 8), window::TIMELINE_BACKGROUND);
    // The band is rows 9 to 14, six of the 24, with nine clear above and below.
    EXPECT_EQ(s.at(100, 9), window::TIMELINE_AHEAD);
    EXPECT_EQ(s.at(100, 14), window::TIMELINE_AHEAD);
    EXPECT_EQ(s.at(100, 15), window::TIMELINE_BACKGROUND);
    EXPECT_EQ(s.at(58, 1), window::TIMELINE_BACKGROUND);
    EXPECT_EQ(s.at(58, 2), window::TIMELINE_MARK);
    EXPECT_EQ(s.at(58, 21), window::TIMELINE_MARK);
    EXPECT_EQ(s.at(58, 22), window::TIMELINE_BACKGROUND);
}

TEST(TimelineDrawing, AtTheBranchsEndAllOfItIsBehind) {
    const Strip s = drawn({1000, 1000, true});
    EXPECT_EQ(s.at(8, 12), window::TIMELINE_BEHIND);
    EXPECT_EQ(s.at(206, 12), window::TIMELINE_BEHIND);
    EXPECT_EQ(s.at(207, 12), window::TIMELINE_MARK);
    // The marker's right column overhangs the track, which ends at 208.
    EXPECT_EQ(s.at(209, 12), window::TIMELINE_MARK);
    EXPECT_EQ(s.at(210, 12), window::TIMELINE_BACKGROUND);
}

TEST(TimelineDrawing, WithoutAPastTheTrackIsOnlyAGauge) {
    const Strip s = drawn({250, 1000, false});
    // Columns 20 and 150 lie on either side of the marker, yet share one colour.
    EXPECT_EQ(s.at(20, 12), window::TIMELINE_GAUGE);
    EXPECT_EQ(s.at(150, 12), window::TIMELINE_GAUGE);
    EXPECT_EQ(s.at(58, 12), window::TIMELINE_MARK);
}

TEST(TimelineDrawing, FramesBeforeTheEarliestAreOutOfReach) {
    const Strip s = drawn({250, 1000, true, 100});  // frame 100 at column 28
    EXPECT_EQ(s.at(8, 12), window::TIMELINE_GAUGE);
    EXPECT_EQ(s.at(27, 12), window::TIMELINE_GAUGE);
    // The earliest frame can itself be reached, so its column is already lit: 8 + 100 * 200 / 1000
    // = 28.
    EXPECT_EQ(s.at(28, 12), window::TIMELINE_BEHIND);
    EXPECT_EQ(s.at(56, 12), window::TIMELINE_BEHIND);
}

TEST(TimelineDrawing, AStripTooSmallForItsPixelsIsLeftAlone) {
    // A 217 x 24 strip needs 15624 bytes.
    std::vector<uint8_t> rgb(10, 0xAB);
    window::draw_timeline(rgb, 217, 24, {1, 2, true});
    EXPECT_EQ(rgb, std::vector<uint8_t>(10, 0xAB));
}

}  // namespace
