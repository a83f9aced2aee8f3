// A whole scene in each format: the codecs, the picture's size and shape, every frame at its time,
// the pictures of the frames as --png writes them, and the sound as --wav writes it. The .mkv is
// the run to the bit; the .mp4 and .webm are near it, at four times its size.
#include <gtest/gtest.h>

#include "tests/video/video_checks.h"

namespace {

struct Format {
    const char* ending;
    const char* video_codec;
    const char* audio_codec;
    const char* pixel_format;
    int width;
    int sample_rate;
    bool lossless;
};

class WholeScene : public ::testing::TestWithParam<Format> {};

TEST_P(WholeScene, IsEveryFrameAtItsTimeAsPngWritesItWithTheWavsSound) {
    const Format& want = GetParam();
    ScratchDir dir;
    const std::string path = (dir / (std::string("scene") + want.ending)).string();
    const auto video = run_brim("run animscene --video " + path);
    ASSERT_EQ(video.status, 0) << video.err;
    // The reference, from a run of its own: the first and last frames, one in the middle, and
    // those either side of where a video's key frames come 128 apart.
    const std::vector<int> shots = {0, 127, 128, 200, 255, 256, 384, 487};
    std::string pngs;
    for (int n : shots) pngs += " --png " + std::to_string(n) + "=" + (dir / (std::to_string(n) + ".png")).string();
    const auto reference = run_brim("run animscene --wav " + (dir / "scene.wav").string() + pngs);
    ASSERT_EQ(reference.status, 0) << reference.err;

    const ReadVideo v = read_video(path, {shots.begin(), shots.end()});
    ASSERT_TRUE(v.opened) << v.error;
    ASSERT_EQ(v.streams.size(), 2u);
    const ReadStream* picture = stream_of(v, AVMEDIA_TYPE_VIDEO);
    const ReadStream* sound = stream_of(v, AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(picture && sound);
    EXPECT_EQ(picture->codec, want.video_codec);
    EXPECT_EQ(sound->codec, want.audio_codec);
    EXPECT_EQ(picture->pixel_format, want.pixel_format);
    const int scale = want.width / 320;
    EXPECT_EQ(picture->width, want.width);
    EXPECT_EQ(picture->height, 200 * scale);
    // The monitor's 5:6 pixels (WebM keeps the shape as a display size in whole pixels: 1280 x
    // 800 shows as 1067 x 800).
    EXPECT_NEAR(picture->width * av_q2d(picture->aspect), picture->width * 5.0 / 6, 0.5)
        << picture->aspect.num << ":" << picture->aspect.den;

    EXPECT_TRUE(every_frame_at_its_time(*picture, SCENE_FRAMES));
    const double frame = static_cast<double>(RATE_DEN) / RATE_NUM;
    EXPECT_NEAR(v.seconds, SCENE_FRAMES * frame, want.lossless ? frame / 2 : frame);
    if (want.lossless) {
        EXPECT_EQ(picture->end, av_rescale_q(SCENE_FRAMES, {RATE_DEN, RATE_NUM}, picture->time_base));
    }

    for (int n : shots) {
        const RgbImage png = read_png((dir / (std::to_string(n) + ".png")).string());
        ASSERT_FALSE(png.rgb.empty()) << n;
        ASSERT_TRUE(picture->rgb.count(static_cast<size_t>(n))) << n;
        const std::vector<uint8_t>& got = picture->rgb.at(static_cast<size_t>(n));
        EXPECT_TRUE(want.lossless ? same_picture(got, png, scale) : near_picture(got, png, scale, 4.0)) << "frame " << n;
    }

    const std::vector<int16_t> wav = wav_samples(read_text(dir / "scene.wav"));
    ASSERT_GT(wav.size(), 44100u * 6) << "the scene's music";
    EXPECT_EQ(sound->sample_rate, want.sample_rate);
    EXPECT_EQ(sound->channels, 1);
    if (want.lossless) {
        EXPECT_EQ(sound->samples.size(), wav.size());
        EXPECT_TRUE(sound->samples == wav) << "the sound is the WAV's samples";
    } else {
        EXPECT_NEAR(static_cast<double>(sound->samples.size()) / sound->sample_rate, static_cast<double>(wav.size()) / 44100,
                    frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WholeScene,
                         ::testing::Values(Format{".mkv", "ffv1", "flac", "bgr0", 320, 44100, true},
                                           Format{".mp4", "h264", "aac", "yuv420p", 1280, 44100, false},
                                           Format{".webm", "vp9", "opus", "yuv420p", 1280, 48000, false}),
                         [](const ::testing::TestParamInfo<Format>& p) { return std::string(p.param.ending + 1); });

}  // namespace
