/*
 * Writes WAV files and checks the bytes that reach the disk. The first test reads a small stereo
 * file back and decodes its header at fixed offsets with the little-endian helpers; the second
 * expects the error for an unwritable path to name that path.
 */
#include "host/music/wav_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brim::music {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
    // The top byte is widened before the shift: as a promoted int, a value of 0x80 or more shifted
    // by 24 would not fit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(WavWriter, WritesAHeaderThatDescribesTheSamples) {
    const auto path = std::filesystem::temp_directory_path() / "brim_wav_writer_test.wav";
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1000};
    write_wav(path.string(), samples, 22050, 2);

    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Removed before the checks, because a failing ASSERT returns from the test at once.
    std::filesystem::remove(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 56 - 8 = 48.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(b, 20), 1);  // PCM
    EXPECT_EQ(le16(b, 22), 2);  // channels
    EXPECT_EQ(le32(b, 24), 22050u);
    // Bytes per second: 2 channels of 2 bytes make 4 per sample frame, the block size checked
    // next.
    EXPECT_EQ(le32(b, 28), 22050u * 4);
    EXPECT_EQ(le16(b, 32), 4);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), 12u);
    // Sample 3 lies 3 * 2 = 6 bytes into the data.
    EXPECT_EQ(static_cast<int16_t>(le16(b, 44 + 6)), 32767);
    EXPECT_EQ(static_cast<int16_t>(le16(b, 44 + 8)), -32768);
}

TEST(WavWriter, NamesThePathItCannotWrite) {
    try {
        write_wav("/nonexistent-dir/x.wav", std::vector<int16_t>{1, 2}, 44100, 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/x.wav"), std::string::npos);
    }
}

}  // namespace
}  // namespace brim::music
