// The WAV device linked into the program (the tests): libsndfile is this process's own.
#include "tools/capture/wav_device.h"

const BrimWavDevice& wav_device() { return *brim_wav_device(BRIM_WAV_DEVICE_VERSION); }
