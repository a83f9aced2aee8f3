// The WAV writer: libsndfile behind a table of plain C functions. brim loads it from the module
// brim-wav.so only for --wav, so that any other run does not load libsndfile and the codec
// libraries under it; the tests link it (wav_device_linked.cpp). Only C types cross the table.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

struct BrimWav;  // one file being written, the module's own

// The version of this table: a module built from other sources is refused.
constexpr uint32_t BRIM_WAV_DEVICE_VERSION = 1;

struct BrimWavDevice {
    uint32_t version;
    // 16-bit PCM into the descriptor `fd`, which stays open and the caller's; nullptr with the
    // reason in `error`.
    BrimWav* (*open)(int fd, int rate, int channels, char* error, size_t error_size);
    // The next `count` samples, channels interleaved. 0 on failure, with the reason in `error`.
    int (*write)(BrimWav* wav, const int16_t* samples, size_t count, char* error, size_t error_size);
    // Writes the header's sizes; 0 on failure, with the reason in `error`.
    int (*finish)(BrimWav* wav, char* error, size_t error_size);
    void (*close)(BrimWav* wav);
};

// The module's one entry point: its table, or nullptr if it was built for another version.
const BrimWavDevice* brim_wav_device(uint32_t version);
}

// The device a WAV is written on: linked in, or loaded from brim-wav.so (throws BadInput naming
// --wav when the module cannot be found or loaded).
const BrimWavDevice& wav_device();
