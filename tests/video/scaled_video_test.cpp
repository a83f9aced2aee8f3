// --video-scale: each pixel a block of its colour at every scale, in the same 5:6 shape; to the bit
// in the .mkv, near it in the others (an odd scale puts colour samples across two pixels).
#include <gtest/gtest.h>

#include "tests/video/video_checks.h"

namespace {

struct Scaled {
    const char* ending;
    int scale;
};

class ScaledVideo : public ::testing::TestWithParam<Scaled> {};

TEST_P(ScaledVideo, EachPixelIsABlockOfItsColour) {
    const Scaled& c = GetParam();
    ScratchDir dir;
    const std::string path = (dir / (std::string("s") + c.ending)).string();
    // Frames count from 0, so 201 is the smallest limit that still includes frame 200.
    const auto video = run_brim("run animscene --max-frames 201 --video-scale " + std::to_string(c.scale) + " --video " + path);
    ASSERT_EQ(video.status, 3) << video.err;
    const auto shot = run_brim("run animscene --max-frames 201 --png 200=" + (dir / "200.png").string());
    ASSERT_EQ(shot.status, 3) << shot.err;
    const ReadVideo v = read_video(path, {200});
    ASSERT_TRUE(v.opened) << v.error;
    const ReadStream* picture = stream_of(v, AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320 * c.scale);
    EXPECT_EQ(picture->height, 200 * c.scale);
    // Half a pixel of slack admits a shape stored in whole display pixels: 640 x 5 / 6 is 533.33,
    // stored as 533.
    EXPECT_NEAR(picture->width * av_q2d(picture->aspect), picture->width * 5.0 / 6, 0.5) << "the same shape at every size";
    ASSERT_TRUE(picture->rgb.count(200));
    const RgbImage png = read_png((dir / "200.png").string());
    if (std::string(c.ending) == ".mkv")
        EXPECT_TRUE(same_picture(picture->rgb.at(200), png, c.scale));
    else
        EXPECT_TRUE(near_picture(picture->rgb.at(200), png, c.scale, 4.0));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledVideo,
                         ::testing::Values(Scaled{".mkv", 2}, Scaled{".mkv", 3}, Scaled{".mkv", 6}, Scaled{".mp4", 5},
                                           Scaled{".mp4", 3}, Scaled{".webm", 2}),
                         [](const ::testing::TestParamInfo<Scaled>& p) {
                             // Test names cannot hold a dot, so it is skipped: mkv_2.
                             return std::string(p.param.ending + 1) + "_" + std::to_string(p.param.scale);
                         });

}  // namespace
