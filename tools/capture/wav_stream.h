// `--wav`: the music streamed to its output file as the run goes, so memory does not grow with the
// run's length: RF64 with libsndfile's automatic downgrade, through the WAV device (wav_device.h),
// so that a file that fits a RIFF's 32-bit sizes is closed as plain WAV and a longer one (past
// 4 GiB) keeps the RF64 header, whose 64-bit sizes tell the truth. 16-bit PCM, interleaved
// channels.
#pragma once

#include <cstdint>
#include <span>

#include "tools/files/output_file.h"

struct BrimWav;

namespace capture {

class WavStream {
public:
    // Writes into `file`'s temporary (the caller commits it after finish()). Throws CaptureError
    // naming the file, or BadInput when the WAV device cannot be loaded.
    WavStream(OutputFile& file, int rate, int channels);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Every write is checked; throws CaptureError naming the file.
    void write(std::span<const int16_t> samples);
    // Writes the header's sizes and closes the device's side; throws CaptureError.
    void finish();

private:
    OutputFile& file_;
    BrimWav* wav_ = nullptr;
    bool finished_ = false;
};

}  // namespace capture
