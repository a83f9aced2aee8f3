// GIF recordings read back with giflib: image count, delays, and what each image shows.
#include "tools/capture/gif_recorder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sim/raster_clock.h"
#include "tests/capture/temp_file.h"
#include "tools/capture/capture_error.h"

namespace {

constexpr double RATE = sim::RasterTiming::FRAME_RATE_HZ;
using Rgb = std::vector<uint8_t>;

struct ReadImage {
    int delay_cs;
    Rgb screen;  // the whole screen after this image is drawn
};

// Plays the file as a viewer does: each image drawn over what the ones before left, on a screen
// of `width` x `height`.
std::vector<ReadImage> play(const std::string& path, int width = 320, int height = 200) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    if (gif == nullptr) return {};
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->SWidth, width);
    EXPECT_EQ(gif->SHeight, height);
    if (gif->SWidth != width || gif->SHeight != height) return {};
    std::vector<ReadImage> out;
    Rgb screen(static_cast<size_t>(width) * height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK) << "image " << i;
        const ColorMapObject* map = img.ImageDesc.ColorMap;
        EXPECT_NE(map, nullptr) << "image " << i << " has no colour map of its own";
        if (map == nullptr) break;
        EXPECT_EQ(map->ColorCount, 256);
        const GifImageDesc& d = img.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = map->Colors[img.RasterBits[y * d.Width + x]];
                uint8_t* px = &screen[(static_cast<size_t>(d.Top + y) * width + static_cast<size_t>(d.Left + x)) * 3];
                px[0] = c.Red;
                px[1] = c.Green;
                px[2] = c.Blue;
            }
        out.push_back({gcb.DelayTime, screen});
    }
    DGifCloseFile(gif, &error);
    return out;
}

// The loop count of the NETSCAPE2.0 extension before the first image; -1 when there is none.
int loop_count(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount == 0) return -2;
    int count = -1;
    const SavedImage& first = gif->SavedImages[0];
    for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
        const ExtensionBlock& app = first.ExtensionBlocks[e];
        const ExtensionBlock& sub = first.ExtensionBlocks[e + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount == 3 && sub.Bytes[0] == 1)
            count = sub.Bytes[1] | sub.Bytes[2] << 8;
    }
    for (int i = 1; i < gif->ImageCount; ++i)
        for (int e = 0; e < gif->SavedImages[i].ExtensionBlockCount; ++e)
            if (gif->SavedImages[i].ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE) count = -3;
    DGifCloseFile(gif, &error);
    return count;
}

Rgb rgb_of(const sim::Frame& f) { return f.rgb(); }

// Frame k of a run: a bar that moves and changes colour every frame, over a palette that fades
// every 16 frames, so that both whole-screen and partial images are needed.
sim::Frame moving_frame(int k) {
    sim::Frame f;
    const int fade = k / 16 % 8;
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>((i * 5 + 40) * (8 - fade) / 8);
    const int row = k % 200;
    for (size_t x = 0; x < 320; ++x) f.pixels[static_cast<size_t>(row) * 320 + x] = static_cast<uint8_t>(1 + k % 250);
    f.pixels[static_cast<size_t>((k * 7) % 64000)] = 255;
    return f;
}

sim::Frame flat_frame(uint8_t index) {
    sim::Frame f;
    f.pixels.fill(index);
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>(i);
    return f;
}

int total_cs(const std::vector<ReadImage>& images) {
    int sum = 0;
    for (const auto& i : images) sum += i.delay_cs;
    return sum;
}

// Records frames 0..n-1 of `frame_of`, frame k shown from retrace k * every.
template <typename FrameOf>
void record(const std::string& path, int n, int every, FrameOf frame_of,
            capture::GifLoop loop = capture::GifLoop::Forever, capture::StillScale scale = {}) {
    capture::GifRecorder gif(path, loop, scale);
    for (int k = 0; k < n; ++k) gif.add(frame_of(k), k * every / RATE);
    gif.finish();
}

class capture_gif_70hz : public ::testing::TestWithParam<int> {};

TEST_P(capture_gif_70hz, DelaysAddUpToTheRunsRealTimeAtMost50ImagesASecond) {
    const int n = GetParam();
    TempFile file(".gif");
    record(file.str(), n, 1, moving_frame);
    const auto images = play(file.str());
    const double real_cs = n / RATE * 100.0;
    EXPECT_NEAR(total_cs(images), real_cs, 1.0);
    for (size_t i = 0; i + 1 < images.size(); ++i) EXPECT_GE(images[i].delay_cs, 2) << "image " << i;
    EXPECT_LE(static_cast<double>(images.size()), std::ceil(real_cs / 2.0) + 1);
    // Every frame differs, so the recording uses all the 50 images a second it may.
    if (n >= 70) {
        EXPECT_GE(static_cast<double>(images.size()), 0.95 * real_cs / 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, capture_gif_70hz, ::testing::Values(1, 2, 3, 6, 70, 421, 2100));

TEST(capture_gif, LoopsForeverUnlessAskedToPlayOnce) {
    TempFile looping("_loop.gif"), once("_once.gif");
    record(looping.str(), 30, 1, moving_frame);
    record(once.str(), 30, 1, moving_frame, capture::GifLoop::Once);
    EXPECT_EQ(loop_count(looping.str()), 0) << "0 is for ever";
    EXPECT_EQ(loop_count(once.str()), -1) << "no loop extension";
    EXPECT_EQ(play(looping.str()).size(), play(once.str()).size());
}

TEST(capture_gif, EachImageShowsTheFrameOnScreenAtItsStart) {
    constexpr int N = 150;
    TempFile file(".gif");
    record(file.str(), N, 1, moving_frame);
    const auto images = play(file.str());
    ASSERT_FALSE(images.empty());
    int start_cs = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        int k = 0;
        while (k + 1 < N && std::llround((k + 1) / RATE * 100.0) <= start_cs) ++k;
        ASSERT_EQ(images[i].screen, rgb_of(moving_frame(k))) << "image " << i << " at " << start_cs << " cs";
        start_cs += images[i].delay_cs;
    }
}

TEST(capture_gif, FramesSlowerThan50ASecondEachGetTheirOwnImage) {
    constexpr int N = 100;
    TempFile file(".gif");
    record(file.str(), N, 2, moving_frame);  // a new frame every second retrace
    const auto images = play(file.str());
    ASSERT_EQ(images.size(), static_cast<size_t>(N));
    for (int k = 0; k < N; ++k) EXPECT_EQ(images[static_cast<size_t>(k)].screen, rgb_of(moving_frame(k))) << k;
    EXPECT_NEAR(total_cs(images), N * 2 / RATE * 100.0, 1.0);
}

TEST(capture_gif, IdenticalConsecutiveFramesMergeIntoOneImage) {
    TempFile file(".gif");
    record(file.str(), 200, 1, [](int k) { return flat_frame(k < 100 ? 3 : 9); });
    const auto images = play(file.str());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(images[0].delay_cs, 100 / RATE * 100.0, 1.0);
    EXPECT_NEAR(total_cs(images), 200 / RATE * 100.0, 1.0);
    EXPECT_EQ(images[0].screen, rgb_of(flat_frame(3)));
    EXPECT_EQ(images[1].screen, rgb_of(flat_frame(9)));
}

TEST(capture_gif, PaletteChangeAloneMakesANewImage) {
    sim::Frame dark = flat_frame(7);
    sim::Frame light = dark;
    light.palette[7 * 3] = 200;
    TempFile file(".gif");
    record(file.str(), 10, 2, [&](int k) { return k < 5 ? dark : light; });
    const auto images = play(file.str());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].screen, rgb_of(light));
}

TEST(capture_gif, StillLongerThanTheDelayFieldIsRepeated) {
    TempFile file(".gif");
    {
        capture::GifRecorder gif(file.str());
        gif.add(flat_frame(5), 0.0);
        gif.finish(700.0);
    }
    const auto images = play(file.str());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].delay_cs, 65535);
    EXPECT_EQ(images[1].delay_cs, 70000 - 65535);
    EXPECT_EQ(images[1].screen, rgb_of(flat_frame(5)));
}

// A frame whose lower rows were shown through another palette plays back as it was shown, and a
// later frame of the same palette as those rows changes every row they cover.
TEST(capture_gif, AFrameOfPaletteBandsShowsEachRowInItsOwnColours) {
    sim::Frame banded = flat_frame(7);
    sim::PaletteBand band;
    band.first_row = 150;
    band.palette = banded.palette;
    band.palette[7 * 3] = 250;
    banded.bands.push_back(band);
    sim::Frame after = flat_frame(7);
    after.palette = band.palette;
    TempFile file(".gif");
    {
        capture::GifRecorder gif(file.str());
        gif.add(banded, 0.0);
        gif.add(after, 1.0);
        gif.finish(2.0);
    }
    const auto images = play(file.str());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].screen, rgb_of(banded));
    EXPECT_EQ(images[0].screen[(149 * 320) * 3], 21);
    EXPECT_EQ(images[0].screen[(150 * 320) * 3], 250);
    EXPECT_EQ(images[1].screen, rgb_of(after));
}

std::vector<uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frames that skipping must not change: one that moves every frame, one that holds still for a
// while between changes (so frames wait for slots and match the one on screen), and fade steps.
sim::Frame stepping_frame(int k) { return moving_frame(k / 3 * 3); }
sim::Frame fading_frame(int k) {
    sim::Frame f = flat_frame(3);
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>(i * static_cast<size_t>(k % 40) / 40);
    return f;
}

struct Timing {
    const char* name;
    sim::Frame (*frame_of)(int);
    double seconds_apart;  // between one frame and the next, or ...
    bool irregular;        // ... times that wander around it
};

class capture_gif_skipping : public ::testing::TestWithParam<Timing> {};

// A caller that adds only the frames needs() asks for writes the very file of one that adds all.
TEST_P(capture_gif_skipping, LeavingOutTheFramesNotNeededChangesNoByte) {
    const Timing c = GetParam();
    const auto time_of = [&](int k) {
        // Less than one interval either way, so times never go back.
        const double jitter = c.irregular ? (k * 7919 % 13) * c.seconds_apart * 0.9 / 13.0 : 0.0;
        return k * c.seconds_apart + jitter;
    };
    const int n = 300;
    TempFile all(".all.gif"), some(".some.gif");
    int skipped = 0;
    {
        capture::GifRecorder every(all.str()), needed(some.str());
        for (int k = 0; k < n; ++k) {
            every.add(c.frame_of(k), time_of(k));
            if (needed.needs(time_of(k), time_of(k + 1))) needed.add(c.frame_of(k), time_of(k));
            else ++skipped;
        }
        every.finish(time_of(n));
        needed.finish(time_of(n));
    }
    EXPECT_EQ(bytes_of(some.str()), bytes_of(all.str()));
    if (c.frame_of == moving_frame && c.seconds_apart == 1 / RATE) {
        EXPECT_GT(skipped, n / 5);  // at 70 Hz, nearly a third
    }
}

INSTANTIATE_TEST_SUITE_P(
    Times, capture_gif_skipping,
    ::testing::Values(Timing{"Moving70Hz", moving_frame, 1 / RATE, false},
                      Timing{"Stepping70Hz", stepping_frame, 1 / RATE, false},
                      Timing{"Fading70Hz", fading_frame, 1 / RATE, false},
                      Timing{"Moving100Hz", moving_frame, 0.01, false},
                      Timing{"Moving35Hz", moving_frame, 2 / RATE, false},
                      Timing{"SteppingIrregular", stepping_frame, 1 / RATE, true},
                      Timing{"MovingIrregularFast", moving_frame, 0.006, true}),
    [](const ::testing::TestParamInfo<Timing>& param_info) { return std::string(param_info.param.name); });

TEST(capture_gif, UnwritablePathGivesOneLineNamingTheFile) {
    const std::string path = "/nonexistent-folder/run.gif";
    try {
        capture::GifRecorder gif(path);
        FAIL() << "no error";
    } catch (const capture::CaptureError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

TEST(capture_gif, FrameTimesThatGoBackAreRefused) {
    TempFile file(".gif");
    capture::GifRecorder gif(file.str());
    gif.add(flat_frame(1), 1.0);
    EXPECT_THROW(gif.add(flat_frame(2), 0.5), capture::CaptureError);
}

// At a still scale every image is the one of the screen's own size, each pixel its block: the
// partial images of a moving bar land where they belong.
TEST(capture_gif, AtAStillScaleEachImageIsTheScreensOwnInBlocks) {
    for (const int n : {1, 2, 5}) {
        const capture::StillScale scale(n);
        TempFile plain(".gif"), scaled("_" + std::to_string(n) + ".gif");
        record(plain.str(), 40, 2, moving_frame);
        record(scaled.str(), 40, 2, moving_frame, capture::GifLoop::Forever, scale);
        const auto small = play(plain.str());
        const auto large = play(scaled.str(), scale.width(), scale.height());
        ASSERT_EQ(small.size(), large.size()) << "scale " << n;
        for (size_t i = 0; i < small.size(); ++i) {
            EXPECT_EQ(small[i].delay_cs, large[i].delay_cs);
            Rgb want(static_cast<size_t>(scale.width()) * scale.height() * 3);
            for (int y = 0; y < scale.height(); ++y)
                for (int x = 0; x < scale.width(); ++x)
                    std::memcpy(&want[(static_cast<size_t>(y) * scale.width() + x) * 3],
                                &small[i].screen[(static_cast<size_t>(scale.source_row(y)) * 320 + x / n) * 3], 3);
            ASSERT_EQ(large[i].screen, want) << "scale " << n << ", image " << i;
        }
    }
}

}  // namespace
