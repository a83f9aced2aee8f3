// What the video tests compare with: the frames and the music a whole scene writes without a video.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"

// The machine's frame rate, 25,175,000 / (800 x 449) frames a second, as a reduced fraction.
constexpr int64_t RATE_NUM = 125875;
constexpr int64_t RATE_DEN = 1796;
// A whole animscene run ends at this frame: its video holds frames 0 to 487.
constexpr int64_t SCENE_FRAMES = 488;

// The 16-bit samples of a WAV's data chunk.
inline std::vector<int16_t> wav_samples(const std::string& bytes) {
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            samples.resize(std::min<size_t>(size, bytes.size() - at - 8) / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}
