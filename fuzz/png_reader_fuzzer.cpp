// The PNG readers of `brim archive pack`: palette pictures and RGB pictures (swatches, sprites).
// The first byte chooses which.
#include <stdexcept>

#include "fuzz/fuzz_file.h"
#include "tools/archive/unpacked_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = fuzz_file(data + 1, size - 1, ".png");
    try {
        if (data[0] & 1) brim::archive::read_rgb_png(path);
        else brim::archive::read_palette_png(path);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
