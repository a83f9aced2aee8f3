// A plain RIFF/WAVE file of 16-bit PCM samples (interleaved when there are two channels).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brim::music {

// The whole file's bytes; throws std::invalid_argument for a rate or channel count it cannot hold.
std::vector<uint8_t> wav_file_bytes(std::span<const int16_t> samples, int rate, int channels);

// Throws std::runtime_error naming the path if the file cannot be written.
void write_wav(const std::string& path, std::span<const int16_t> samples, int rate, int channels);

}  // namespace brim::music
