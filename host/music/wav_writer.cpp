/*
 * Builds a complete WAV image in memory and then writes it to disk in one go. The put helpers
 * append each number byte by byte, low byte first, so the result does not depend on the host's
 * byte order. write_wav gets its bytes from wav_file_bytes and adds the path to any error.
 */
#include "host/music/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace brim::music {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The array size admits only four-letter literals; their terminating zero is not written.
void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> wav_file_bytes(std::span<const int16_t> samples, int rate, int channels) {
    if (rate <= 0 || channels < 1 || channels > 2) {
        throw std::invalid_argument("cannot write " + std::to_string(channels) + " channels at " +
                                    std::to_string(rate) + " Hz");
    }
    const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
    const auto block_align = static_cast<uint32_t>(channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 44 header bytes less 8.
    put32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz mono has 2-byte frames, hence 88200.
    put32(out, static_cast<uint32_t>(rate) * block_align);
    put16(out, block_align);
    put16(out, 16);
    put_tag(out, "data");
    put32(out, data_bytes);
    for (const int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

void write_wav(const std::string& path, std::span<const int16_t> samples, int rate, int channels) {
    std::vector<uint8_t> out;
    try {
        // Done before the file is opened, so a bad rate or channel count does not truncate a file
        // already at that path.
        out = wav_file_bytes(samples, rate, channels);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(path + ": " + e.what());
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only now.
    file.close();
    if (!file) {
        throw std::runtime_error(path + ": cannot write the sound file (" + std::strerror(errno) + ")");
    }
}

}  // namespace brim::music
