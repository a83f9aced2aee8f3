// The .mkv of a run is the run: frame n of its video is the frame shown at frame n, pixel for pixel,
// at the machine's rate, and its sound is the very samples of the WAV.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/video/scene_files.h"
#include "tests/video/video_reader.h"

namespace {

const ReadStream* stream_of(const ReadVideo& v, AVMediaType type) {
    for (const ReadStream& s : v.streams)
        if (s.type == type) return &s;
    return nullptr;
}

// Each pixel of `png` as a scale x scale block of `rgb`.
::testing::AssertionResult same_picture(const std::vector<uint8_t>& rgb, const RgbImage& png, int scale) {
    const int width = png.width * scale;
    for (int y = 0; y < png.height * scale; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* want = png.at(x / scale, y / scale);
            const uint8_t* got = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (std::memcmp(want, got, 3) != 0)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(got[0]) << ","
                                                     << int(got[1]) << "," << int(got[2]) << ", the PNG's "
                                                     << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
        }
    return ::testing::AssertionSuccess();
}

TEST(LosslessVideo, AWholeSceneIsItsFramesAtTheMachinesRateAndTheWavsSamples) {
    ScratchDir dir;
    const auto video = run_brim("run animscene --video " + (dir / "scene.mkv").string());
    ASSERT_EQ(video.status, 0) << video.err;
    // The reference, from a run of its own.
    const auto shots = run_brim("run animscene --wav " + (dir / "scene.wav").string() + " --png 0=" +
                                (dir / "0.png").string() + " --png 200=" + (dir / "200.png").string() + " --png 487=" +
                                (dir / "487.png").string());
    ASSERT_EQ(shots.status, 0) << shots.err;

    const ReadVideo v = read_video((dir / "scene.mkv").string(), {0, 200, 487});
    ASSERT_TRUE(v.opened) << v.error;
    ASSERT_EQ(v.streams.size(), 2u);
    const ReadStream* picture = stream_of(v, AVMEDIA_TYPE_VIDEO);
    const ReadStream* sound = stream_of(v, AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(picture && sound);
    EXPECT_EQ(picture->codec, "ffv1");
    EXPECT_EQ(sound->codec, "flac");
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 200);
    EXPECT_EQ(av_cmp_q(picture->aspect, AVRational{5, 6}), 0) << picture->aspect.num << ":" << picture->aspect.den;

    // Frame n at n / rate seconds, each stamp as near as the container's clock holds it, and the
    // whole as long as the run.
    ASSERT_EQ(picture->pts.size(), static_cast<size_t>(SCENE_FRAMES));
    for (size_t n = 0; n < picture->pts.size(); ++n)
        EXPECT_EQ(picture->pts[n], av_rescale_q(static_cast<int64_t>(n), {RATE_DEN, RATE_NUM}, picture->time_base))
            << "frame " << n;
    EXPECT_EQ(picture->end, av_rescale_q(SCENE_FRAMES, {RATE_DEN, RATE_NUM}, picture->time_base));
    EXPECT_NEAR(v.seconds, static_cast<double>(SCENE_FRAMES * RATE_DEN) / RATE_NUM, 0.5 * RATE_DEN / RATE_NUM);

    for (int n : {0, 200, 487}) {
        const RgbImage png = read_png((dir / (std::to_string(n) + ".png")).string());
        ASSERT_FALSE(png.rgb.empty()) << n;
        EXPECT_TRUE(same_picture(picture->rgb.at(static_cast<size_t>(n)), png, 1)) << "frame " << n;
    }

    EXPECT_EQ(sound->sample_rate, 44100);
    EXPECT_EQ(sound->channels, 1);
    const std::vector<int16_t> wav = wav_samples(read_text(dir / "scene.wav"));
    ASSERT_GT(wav.size(), 44100u * 6) << "the scene's music";
    EXPECT_EQ(sound->samples.size(), wav.size());
    EXPECT_TRUE(sound->samples == wav) << "the sound is the WAV's samples";
}

class ScaledVideo : public ::testing::TestWithParam<int> {};

// --video-scale makes each pixel a block, by nearest neighbour: no colour of a neighbour in it.
TEST_P(ScaledVideo, EachPixelIsABlockOfItsColour) {
    const int scale = GetParam();
    ScratchDir dir;
    const auto video = run_brim("run animscene --max-frames 101 --video-scale " + std::to_string(scale) + " --video " +
                                (dir / "s.mkv").string());
    ASSERT_EQ(video.status, 3) << video.err;
    const auto shot = run_brim("run animscene --max-frames 101 --png 100=" + (dir / "100.png").string());
    const ReadVideo v = read_video((dir / "s.mkv").string(), {100});
    ASSERT_TRUE(v.opened) << v.error;
    const ReadStream* picture = stream_of(v, AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320 * scale);
    EXPECT_EQ(picture->height, 200 * scale);
    EXPECT_EQ(av_cmp_q(picture->aspect, AVRational{5, 6}), 0) << "the same shape at every size";
    ASSERT_TRUE(picture->rgb.count(100));
    EXPECT_TRUE(same_picture(picture->rgb.at(100), read_png((dir / "100.png").string()), scale));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledVideo, ::testing::Values(2, 3, 6));

}  // namespace
