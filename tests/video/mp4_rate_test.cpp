// MP4 counts time in any unit: the machine's frame is a whole number of its ticks.
#include <gtest/gtest.h>

#include "tests/video/video_checks.h"

namespace {

// Encodes a 20-frame run to .mp4 and reads it back, checking each picture stamp against the
// frame's exact time.
TEST(LossyVideo, TheMp4KeepsTheMachinesRateExactly) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --max-frames 20 --video-scale 1 --video " + (dir / "s.mp4").string());
    ASSERT_EQ(r.status, 3) << r.err;
    const ReadVideo v = read_video((dir / "s.mp4").string());
    ASSERT_TRUE(v.opened) << v.error;
    const ReadStream& picture = v.streams.at(0);
    ASSERT_EQ(picture.type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(picture.width, 320);
    ASSERT_GE(picture.pts.size(), 20u);
    // The fractions are multiplied out to integers, so no rounding can hide a stamp that is one
    // tick off: with a time base of 1/125875, frame 2 must be stamped 3592.
    for (size_t n = 0; n < picture.pts.size(); ++n)
        EXPECT_EQ(picture.pts[n] * picture.time_base.num * RATE_NUM, static_cast<int64_t>(n) * RATE_DEN * picture.time_base.den)
            << "frame " << n << " at " << picture.pts[n] << " x " << picture.time_base.num << "/" << picture.time_base.den;
}

}  // namespace
