// A plain RIFF/WAVE file of 16-bit PCM samples (interleaved when there are two channels).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brim::music {

// Throws std::runtime_error naming the path if the file cannot be written.
void write_wav(const std::string& path, std::span<const int16_t> samples, int rate, int channels);

}  // namespace brim::music
