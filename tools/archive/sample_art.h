// The sample archive's art, made by code (art/). brim loads it with the module brim-art.so, and
// so FreeType, only when it makes an archive (sample_art_module.cpp, an object of brim that
// stands in for sample_art_linked.cpp); everything else links it in.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <vector>

// The archive's bytes. Throws std::runtime_error saying why the art cannot be made.
std::vector<uint8_t> sample_art_image();

// The file that holds the art's code, whose age says whether a cached archive was made by older
// art; empty when it cannot be found (a cached archive is then used as it is).
std::filesystem::path sample_art_file();

extern "C" {
// The module's entry point: the archive's bytes go to `take(to, ...)`; returns 0 with the reason
// in `error` when the art cannot be made.
using BrimSampleArtTake = void (*)(void* to, const uint8_t* bytes, size_t size);
int brim_sample_art(BrimSampleArtTake take, void* to, char* error, size_t error_size);
}
