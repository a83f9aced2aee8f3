// The .mp4 and .webm of a whole scene: the codecs players and browsers take, the screen four times
// its size in the monitor's shape, every frame at its time and the sound as long as the run.
#include <gtest/gtest.h>

#include "tests/video/scene_files.h"
#include "tests/video/video_reader.h"

namespace {

struct Lossy {
    const char* ending;
    const char* video_codec;
    const char* audio_codec;
    int sample_rate;
};

class LossyVideo : public ::testing::TestWithParam<Lossy> {};

TEST_P(LossyVideo, HoldsEveryFrameAtItsTimeAndTheSoundAsLongAsTheRun) {
    const Lossy& want = GetParam();
    ScratchDir dir;
    const std::string path = (dir / (std::string("scene") + want.ending)).string();
    const auto r = run_brim("run animscene --video " + path + " --wav " + (dir / "scene.wav").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const ReadVideo v = read_video(path);
    ASSERT_TRUE(v.opened) << v.error;
    ASSERT_EQ(v.streams.size(), 2u);
    const ReadStream& picture = v.streams[0].type == AVMEDIA_TYPE_VIDEO ? v.streams[0] : v.streams[1];
    const ReadStream& sound = v.streams[0].type == AVMEDIA_TYPE_VIDEO ? v.streams[1] : v.streams[0];
    EXPECT_EQ(picture.codec, want.video_codec);
    EXPECT_EQ(sound.codec, want.audio_codec);
    EXPECT_EQ(picture.pixel_format, "yuv420p");
    EXPECT_EQ(picture.width, 1280) << "four times the screen by default";
    EXPECT_EQ(picture.height, 800);
    // WebM keeps the shape as a display size in whole pixels: 1280 x 800 shows as 1067 x 800.
    EXPECT_NEAR(picture.width * av_q2d(picture.aspect), picture.width * 5.0 / 6, 0.5)
        << picture.aspect.num << ":" << picture.aspect.den;

    const double frame = static_cast<double>(RATE_DEN) / RATE_NUM;
    ASSERT_EQ(picture.pts.size(), static_cast<size_t>(SCENE_FRAMES));
    for (size_t n = 0; n < picture.pts.size(); ++n)
        ASSERT_EQ(picture.pts[n], av_rescale_q(static_cast<int64_t>(n), {RATE_DEN, RATE_NUM}, picture.time_base))
            << "frame " << n;
    EXPECT_NEAR(v.seconds, SCENE_FRAMES * frame, frame);

    EXPECT_EQ(sound.sample_rate, want.sample_rate);
    const double wav_seconds = static_cast<double>(wav_samples(read_text(dir / "scene.wav")).size()) / 44100;
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / sound.sample_rate, wav_seconds, frame);
}

INSTANTIATE_TEST_SUITE_P(Formats, LossyVideo,
                         ::testing::Values(Lossy{".mp4", "h264", "aac", 44100}, Lossy{".webm", "vp9", "opus", 48000}),
                         [](const ::testing::TestParamInfo<Lossy>& p) { return std::string(p.param.ending + 1); });

// MP4 counts time in any unit: the machine's frame is a whole number of its ticks.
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
    for (size_t n = 0; n < picture.pts.size(); ++n)
        EXPECT_EQ(picture.pts[n] * picture.time_base.num * RATE_NUM, static_cast<int64_t>(n) * RATE_DEN * picture.time_base.den)
            << "frame " << n << " at " << picture.pts[n] << " x " << picture.time_base.num << "/" << picture.time_base.den;
}

}  // namespace
