// libpng's write function for a PNG made in memory, so that the file is written whole through the
// output module: png_set_write_fn(png, &bytes, append_png_bytes, nullptr).
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace brim::archive {

inline void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

}  // namespace brim::archive
