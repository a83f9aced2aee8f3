// The WAV device of brim itself: libsndfile is loaded with brim-wav.so when a WAV is asked for.
#include <stdexcept>

#include "tools/capture/wav_device.h"
#include "tools/files/bad_input.h"
#include "tools/files/brim_module.h"

const BrimWavDevice& wav_device() {
    try {
        return module_table<BrimWavDevice>("brim-wav.so", "brim_wav_device", BRIM_WAV_DEVICE_VERSION);
    } catch (const std::runtime_error& e) {
        throw BadInput("--wav", e.what());
    }
}
