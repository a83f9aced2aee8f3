// `--wav`: the music streamed to its output file as the run goes, through libsndfile, so memory
// does not grow with the run's length. The file is RF64 with libsndfile's automatic downgrade: a
// file that fits a RIFF's 32-bit sizes is closed as plain WAV, a longer one (past 4 GiB) keeps the
// RF64 header, whose 64-bit sizes tell the truth. 16-bit PCM, interleaved channels.
#pragma once

#include <cstdint>
#include <span>

#include "tools/files/output_file.h"

struct sf_private_tag;  // libsndfile's SNDFILE

namespace capture {

class WavStream {
public:
    // Writes into `file`'s temporary (the caller commits it after finish()). Throws CaptureError
    // naming the file.
    WavStream(OutputFile& file, int rate, int channels);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Every write is checked; throws CaptureError naming the file.
    void write(std::span<const int16_t> samples);
    // Writes the header's sizes and closes libsndfile's side; throws CaptureError.
    void finish();

private:
    OutputFile& file_;
    sf_private_tag* sound_ = nullptr;
};

}  // namespace capture
