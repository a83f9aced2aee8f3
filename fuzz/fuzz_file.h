// The readers of an unpack folder take paths: a harness writes its input to a file of its own
// first. One file per fuzzing process, rewritten for every input.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// The file goes when the fuzzing process ends.
struct FuzzFilePath {
    std::string path;
    ~FuzzFilePath() { std::remove(path.c_str()); }
};

inline std::string fuzz_file(const uint8_t* data, size_t size, const char* suffix) {
    static const FuzzFilePath file{"/tmp/brim-fuzz-" + std::to_string(::getpid()) + suffix};
    const std::string& path = file.path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) __builtin_trap();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
    return path;
}
