#include "tools/capture/wav_stream.h"

#include <sndfile.h>

#include <string>

#include "tools/capture/capture_error.h"

namespace capture {

namespace {
// libsndfile's words for an error, in the form of brim's other messages: "System error : No
// space left on device." becomes "No space left on device".
std::string reason(SNDFILE* sound) {
    std::string text = sf_strerror(sound);
    const std::string system = "System error : ";
    if (text.rfind(system, 0) == 0) text.erase(0, system.size());
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

WavStream::WavStream(OutputFile& file, int rate, int channels) : file_(file) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    // libsndfile writes through the output file's own descriptor and leaves it open for the commit.
    sound_ = sf_open_fd(file_.fd(), SFM_WRITE, &info, SF_FALSE);
    if (sound_ == nullptr)
        throw CaptureError(file_.path() + ": cannot be written (" + reason(nullptr) + ")");
    sf_command(sound_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    sf_command(sound_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

WavStream::~WavStream() {
    if (sound_ != nullptr) sf_close(sound_);
}

void WavStream::write(std::span<const int16_t> samples) {
    if (sound_ == nullptr) throw CaptureError(file_.path() + ": written after it was finished");
    if (samples.empty()) return;
    const auto count = static_cast<sf_count_t>(samples.size());
    if (sf_write_short(sound_, samples.data(), count) != count)
        throw CaptureError(file_.path() + ": cannot be written (" + reason(sound_) + ")");
}

void WavStream::finish() {
    SNDFILE* sound = sound_;
    sound_ = nullptr;
    if (sound == nullptr) return;
    sf_write_sync(sound);
    const std::string error = sf_error(sound) != 0 ? reason(sound) : "";
    if (sf_close(sound) != 0 || !error.empty())
        throw CaptureError(file_.path() + ": cannot be written (" + (error.empty() ? "closing failed" : error) + ")");
}

}  // namespace capture
