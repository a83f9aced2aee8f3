// The readers of an unpack folder take paths: a harness writes its input to a file of its own
// first. One file per fuzzing process, rewritten for every input.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <cstdio>
#include <string>

inline std::string fuzz_file(const uint8_t* data, size_t size, const char* suffix) {
    static const std::string path = "/tmp/brim-fuzz-" + std::to_string(::getpid()) + suffix;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) __builtin_trap();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
    return path;
}
