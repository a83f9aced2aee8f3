// The WAV device on libsndfile. The file is RF64 with libsndfile's automatic downgrade: a file
// that fits a RIFF's 32-bit sizes is closed as plain WAV, a longer one (past 4 GiB) keeps the RF64
// header, whose 64-bit sizes tell the truth.
#include <sndfile.h>

#include <cstdio>
#include <string>

#include "tools/capture/wav_device.h"

struct BrimWav {
    SNDFILE* sound;
};

namespace {

// libsndfile's words for an error, in the form of brim's other messages: "System error : No
// space left on device." becomes "No space left on device".
void reason(SNDFILE* sound, char* error, size_t error_size) {
    std::string text = sf_strerror(sound);
    const std::string system = "System error : ";
    if (text.rfind(system, 0) == 0) text.erase(0, system.size());
    if (!text.empty() && text.back() == '.') text.pop_back();
    std::snprintf(error, error_size, "%s", text.c_str());
}

BrimWav* open(int fd, int rate, int channels, char* error, size_t error_size) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    // libsndfile leaves the descriptor open, for the output file's sync and rename.
    SNDFILE* sound = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (sound == nullptr) {
        reason(nullptr, error, error_size);
        return nullptr;
    }
    sf_command(sound, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return new BrimWav{sound};
}

int write(BrimWav* wav, const int16_t* samples, size_t count, char* error, size_t error_size) {
    const auto n = static_cast<sf_count_t>(count);
    if (sf_write_short(wav->sound, samples, n) == n) return 1;
    reason(wav->sound, error, error_size);
    return 0;
}

int finish(BrimWav* wav, char* error, size_t error_size) {
    SNDFILE* sound = wav->sound;
    wav->sound = nullptr;
    sf_write_sync(sound);
    if (sf_error(sound) != 0) {
        reason(sound, error, error_size);
        sf_close(sound);
        return 0;
    }
    if (sf_close(sound) != 0) {
        std::snprintf(error, error_size, "closing failed");
        return 0;
    }
    return 1;
}

void close(BrimWav* wav) {
    if (wav->sound != nullptr) sf_close(wav->sound);
    delete wav;
}

constexpr BrimWavDevice SNDFILE_DEVICE{BRIM_WAV_DEVICE_VERSION, open, write, finish, close};

}  // namespace

extern "C" __attribute__((visibility("default"))) const BrimWavDevice* brim_wav_device(uint32_t version) {
    return version == BRIM_WAV_DEVICE_VERSION ? &SNDFILE_DEVICE : nullptr;
}
