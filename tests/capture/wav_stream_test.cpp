// The WAV stream: a short file is a plain 16-bit PCM WAV whose sizes describe its samples (libsndfile
// turns its RF64 start into WAV when the file is closed), the samples are those written, in order,
// and a write that cannot be kept (a full disk) is said naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/capture/capture_error.h"
#include "tools/capture/wav_stream.h"
#include "tools/files/bad_input.h"

namespace {

namespace fs = std::filesystem;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The chunk `id`'s offset of its body and its size, walking the RIFF's chunks.
std::pair<size_t, uint32_t> chunk(const std::vector<uint8_t>& b, const std::string& id) {
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + le32(b, at + 4) + (le32(b, at + 4) & 1))
        if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) == id)
            return {at + 8, le32(b, at + 4)};
    return {0, 0};
}

TEST(WavStream, AShortRunIsAPlainWavOfTheSamplesWrittenInPieces) {
    const fs::path path = fs::temp_directory_path() / ("brim_wav_stream_" + std::to_string(::getpid()) + ".wav");
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1000, 7, -7};
    {
        OutputFile file(path.string());
        capture::WavStream wav(file, 44100, 2);
        wav.write(std::span(samples).first(4));
        wav.write(std::span(samples).subspan(4));
        wav.finish();
        file.commit();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    const auto [fmt, fmt_size] = chunk(b, "fmt ");
    ASSERT_GE(fmt_size, 16u);
    EXPECT_EQ(b[fmt + 2], 2);                   // channels
    EXPECT_EQ(le32(b, fmt + 4), 44100u);        // rate
    EXPECT_EQ(b[fmt + 14], 16);                 // bits
    const auto [data, data_size] = chunk(b, "data");
    ASSERT_EQ(data_size, samples.size() * 2);
    ASSERT_EQ(data + data_size, b.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(b[data + 2 * i] | b[data + 2 * i + 1] << 8), samples[i]) << i;
}

TEST(WavStream, AFullDiskIsSaidNamingTheFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile file("/dev/full");
    try {
        capture::WavStream wav(file, 44100, 2);
        const std::vector<int16_t> second(88200, 5);
        wav.write(second);
        wav.finish();
        FAIL() << "accepted";
    } catch (const capture::CaptureError& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/full: cannot be written (No space left on device)");
    }
}

}  // namespace
