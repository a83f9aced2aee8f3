#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/fault.h"
#include "platform/sim/raster_clock.h"

namespace {

using sim::RasterClock;
using sim::RasterTiming;

TEST(RasterClock, FrameRateIsThatOfThe70HzMode) {
    EXPECT_NEAR(RasterTiming::FRAME_RATE_HZ, 70.086, 0.001);
}

TEST(RasterClock, StatusBitsOverOneFrame) {
    // Walk the edges from time zero through one whole frame and count what the bits do.
    uint64_t t = 0;
    int display_edges = 0, retraces = 0;
    uint64_t retrace_begin = 0, retrace_end = 0;
    uint8_t prev = RasterClock::status_at(0);
    EXPECT_EQ(prev, 0);  // time zero: top of the visible area
    while (t < RasterTiming::DOTS_PER_FRAME) {
        t = RasterClock::next_status_change(t);
        const uint8_t s = RasterClock::status_at(t);
        ASSERT_NE(s, prev) << "no change at an edge, t=" << t;
        if ((s ^ prev) & sim::STATUS_DISPLAY_DISABLED) ++display_edges;
        if ((s & sim::STATUS_VERTICAL_RETRACE) && !(prev & sim::STATUS_VERTICAL_RETRACE)) ++retraces, retrace_begin = t;
        if (!(s & sim::STATUS_VERTICAL_RETRACE) && (prev & sim::STATUS_VERTICAL_RETRACE)) retrace_end = t;
        prev = s;
    }
    EXPECT_EQ(t, RasterTiming::DOTS_PER_FRAME);
    EXPECT_EQ(display_edges, 2 * 400);  // every visible line starts and ends its display once
    EXPECT_EQ(retraces, 1);
    EXPECT_EQ(retrace_begin, 412u * 800);
    EXPECT_EQ(retrace_end - retrace_begin, 2u * 800);
    EXPECT_EQ(RasterClock::status_at(retrace_begin),
              sim::STATUS_VERTICAL_RETRACE | sim::STATUS_DISPLAY_DISABLED);  // blanked during the retrace
}

TEST(RasterClock, EventsFireInOrderAndCountRetraces) {
    RasterClock c;
    std::vector<std::pair<RasterClock::Event, uint64_t>> seen;
    c.set_listener([&](RasterClock::Event e, uint64_t f) { seen.emplace_back(e, f); });
    c.advance_to(RasterClock::retrace_start_time(2));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(RasterClock::Event::RetraceStart, uint64_t{1}));
    EXPECT_EQ(seen[1], std::make_pair(RasterClock::Event::ActiveDisplayStart, uint64_t{1}));
    EXPECT_EQ(seen[2], std::make_pair(RasterClock::Event::RetraceStart, uint64_t{2}));
    EXPECT_EQ(c.retraces_begun(), 2u);
    c.advance_by(0);
    EXPECT_EQ(seen.size(), 3u);  // an event at the current time never fires twice
}

TEST(RasterClock, RetraceTimesGrowWithTheFrameAndStopAtTheEndOfTime) {
    // Frames so far ahead that their time does not fit must not wrap round to an early time.
    const uint64_t frames[] = {1, 2, 4200, uint64_t{1} << 40, 51355078156208, uint64_t{1} << 62, UINT64_MAX};
    uint64_t previous = 0;
    for (uint64_t f : frames) {
        const uint64_t t = RasterClock::retrace_start_time(f);
        EXPECT_GT(t, previous) << "frame " << f;
        previous = t == RasterClock::END_OF_TIME ? t - 1 : t;
    }
    EXPECT_EQ(RasterClock::retrace_start_time(51355078156208), RasterClock::END_OF_TIME);
    EXPECT_EQ(RasterClock::next_retrace_change(RasterClock::END_OF_TIME - 5), RasterClock::END_OF_TIME);
    EXPECT_EQ(RasterClock::next_status_change(RasterClock::END_OF_TIME - 5), RasterClock::END_OF_TIME);
}

TEST(RasterClock, RefusesToGoBack) {
    RasterClock c;
    c.advance_to(RasterClock::retrace_start_time(3) + 7);
    const uint64_t now = c.now();
    EXPECT_THROW(c.advance_to(now - 1), sim::MachineFault);
    EXPECT_EQ(c.now(), now);
    EXPECT_EQ(c.retraces_begun(), 3u);
}

TEST(RasterClock, AStepPastTheEndOfTimeStopsThereAndTimeOnlyGrows) {
    // Every event on the way still fires, in order; a listener stopping the run (as the frame
    // limit does) leaves the clock at that event.
    RasterClock c;
    c.advance_to(RasterClock::retrace_start_time(2));
    uint64_t last = c.now();
    int events = 0;
    c.set_listener([&](RasterClock::Event, uint64_t) {
        EXPECT_GT(c.now(), last);
        last = c.now();
        if (++events == 5) throw std::runtime_error("limit");
    });
    EXPECT_THROW(c.advance_by(RasterClock::END_OF_TIME), std::runtime_error);
    EXPECT_EQ(c.retraces_begun(), 4u);  // display 2, retrace 3, display 3, retrace 4, display 4
    EXPECT_EQ(c.now(), 4 * RasterTiming::DOTS_PER_FRAME);
}

}  // namespace
