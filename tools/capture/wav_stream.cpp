/*
 * Streams samples to an output file through the WAV device's C table, turning its error texts into
 * CaptureErrors that name the file; the handle opened by the constructor takes writes until
 * finish, and the destructor closes it even if finish was never called.
 */
#include "tools/capture/wav_stream.h"

#include <string>

#include "tools/capture/capture_error.h"
#include "tools/capture/wav_device.h"

namespace capture {

namespace {
constexpr size_t ERROR_SIZE = 256;
}

WavStream::WavStream(OutputFile& file, int rate, int channels) : file_(file) {
    char error[ERROR_SIZE] = "";
    wav_ = wav_device().open(file_.fd(), rate, channels, error, sizeof error);
    if (wav_ == nullptr) throw CaptureError(file_.path() + ": cannot be written (" + error + ")");
}

WavStream::~WavStream() {
    if (wav_ != nullptr) wav_device().close(wav_);
}

void WavStream::write(std::span<const int16_t> samples) {
    if (finished_) throw CaptureError(file_.path() + ": written after it was finished");
    if (samples.empty()) return;
    char error[ERROR_SIZE] = "";
    if (!wav_device().write(wav_, samples.data(), samples.size(), error, sizeof error))
        throw CaptureError(file_.path() + ": cannot be written (" + error + ")");
}

void WavStream::finish() {
    if (finished_) return;
    // Set before the call, so a failed finish is not tried again and later writes are refused.
    finished_ = true;
    char error[ERROR_SIZE] = "";
    if (!wav_device().finish(wav_, error, sizeof error))
        throw CaptureError(file_.path() + ": cannot be written (" + error + ")");
}

}  // namespace capture
