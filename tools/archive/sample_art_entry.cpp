// brim-art.so: the sample art with FreeType under it, behind one C function (sample_art.h).
#include <cstdio>
#include <exception>

#include "art/sample_blocks.h"
#include "tools/archive/sample_art.h"
#include "tools/files/module_error.h"

extern "C" __attribute__((visibility("default"))) int brim_sample_art(BrimSampleArtTake take, void* to, char* error,
                                                                     size_t error_size) {
    try {
        const std::vector<uint8_t> image = brim::art::build_sample_archive_image();
        take(to, image.data(), image.size());
        return 1;
    } catch (...) {
        put_module_error(error, error_size);
        return 0;
    }
}
