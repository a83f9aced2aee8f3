/*
 * Encodes a picture of colour numbers as a palette PNG, first in memory and then to disk in one
 * step. The file is written only after libpng has finished, so a failed encoding leaves whatever
 * stood at the path untouched.
 */
#include "tools/archive/indexed_png.h"

#include <png.h>

#include "tools/archive/binary_file.h"
#include "tools/archive/png_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace brim::archive {

void write_indexed_png(const FolderFile& file, int width, int height, std::span<const uint8_t> pixels,
                       std::span<const uint8_t> palette, int scale) {
    const std::string path = file.shown();
    // The loops below index both spans without checks and rely on these exact sizes. The product
    // is taken as size_t, so it is not cut to an int.
    if (width <= 0 || height <= 0 || scale <= 0 || pixels.size() != static_cast<std::size_t>(width) * height ||
        palette.size() != 768) {
        throw std::invalid_argument(path + ": picture and palette do not match their sizes");
    }
    std::vector<uint8_t> bytes;  // the whole PNG, then one file written whole
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached with `png` null or with only `info` missing; libpng's destroy call accepts both.
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": out of memory for the PNG writer");
    }
    const int out_w = width * scale;
    const int out_h = height * scale;
    std::vector<uint8_t> row(static_cast<std::size_t>(out_w));
    std::vector<png_color> colours(256);
    for (std::size_t i = 0; i < 256; ++i) {
        colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    }
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        // Control comes back here from a failing libpng call below. `png` and `info` are not
        // changed after setjmp, so their values still hold and both can be freed.
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": cannot write the PNG file");
    }
    png_set_write_fn(png, &bytes, append_png_bytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(out_w), static_cast<png_uint_32>(out_h), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), 256);
    png_write_info(png, info);
    for (int y = 0; y < out_h; ++y) {
        // Integer division repeats rows and columns. With a scale of 3, output rows 0 to 2 read
        // source row 0, and in a picture 16 wide output column 47 reads source column 15.
        const uint8_t* src = pixels.data() + static_cast<std::size_t>(y / scale) * width;
        for (int x = 0; x < out_w; ++x) {
            row[static_cast<std::size_t>(x)] = src[x / scale];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    write_binary_file(file, bytes);
}

}  // namespace brim::archive
