// What the video tests check of a video read back: its streams by kind, every frame at its time,
// and its pictures against the PNGs of the same frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/e2e/png_reader.h"
#include "tests/video/scene_files.h"
#include "tests/video/video_reader.h"

inline const ReadStream* stream_of(const ReadVideo& v, AVMediaType type) {
    for (const ReadStream& s : v.streams)
        if (s.type == type) return &s;
    return nullptr;
}

// Frame n at n / rate seconds, each stamp as near as the stream's clock holds it, `count` of them.
inline ::testing::AssertionResult every_frame_at_its_time(const ReadStream& picture, size_t count) {
    if (picture.pts.size() != count)
        return ::testing::AssertionFailure() << picture.pts.size() << " frames, not " << count;
    for (size_t n = 0; n < count; ++n)
        if (picture.pts[n] != av_rescale_q(static_cast<int64_t>(n), {RATE_DEN, RATE_NUM}, picture.time_base))
            return ::testing::AssertionFailure() << "frame " << n << " at " << picture.pts[n];
    return ::testing::AssertionSuccess();
}

// Each pixel of `png` as a scale x scale block of `rgb`, to the bit.
inline ::testing::AssertionResult same_picture(const std::vector<uint8_t>& rgb, const RgbImage& png, int scale) {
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

// A lossy picture against the PNG: the middle of each pixel's block, channel by channel, off by
// at most `mean` on the average, and by more than 64 nowhere but at one pixel in a thousand (the
// codecs smear single pixels of a strong colour on another).
inline ::testing::AssertionResult near_picture(const std::vector<uint8_t>& rgb, const RgbImage& png, int scale,
                                               double mean) {
    const int width = png.width * scale;
    long total = 0, far = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const uint8_t* want = png.at(x, y);
            const uint8_t* got = &rgb[(static_cast<size_t>(y * scale + scale / 2) * width + x * scale + scale / 2) * 3];
            for (int c = 0; c < 3; ++c) {
                const int off = std::abs(int(got[c]) - int(want[c]));
                total += off;
                far += off > 64;
            }
        }
    const long channels = 3L * png.width * png.height;
    const double average = static_cast<double>(total) / static_cast<double>(channels);
    if (average > mean || far * 1000 > channels)
        return ::testing::AssertionFailure() << "off by " << average << " on the average, " << far
                                             << " channels by more than 64";
    return ::testing::AssertionSuccess() << "off by " << average;
}
