#include "tools/capture/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <new>
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/capture/capture_error.h"
#include "tools/files/output_file.h"

namespace capture {

namespace {

// Where libpng's callbacks put the file and the reason it gave up. Plain data only: libpng leaves
// through longjmp, which must not skip a destructor.
struct PngSink {
    std::vector<uint8_t>* bytes;
    char reason[128];
};

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");  // no exception may pass through libpng
    }
}

void no_flush(png_structp) {}

[[noreturn]] void give_up(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->reason, sizeof sink->reason, "%s", message);
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// Returns false with sink.reason set if libpng failed. No C++ object lives in this frame, so the
// longjmp back into it skips nothing.
bool encode(const uint8_t* rgb, int width, int height, PngSink& sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, give_up, ignore_warning);
    if (png == nullptr) {
        std::snprintf(sink.reason, sizeof sink.reason, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        if (info == nullptr) std::snprintf(sink.reason, sizeof sink.reason, "out of memory");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, append, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pixel art of a few hundred colours: filters only add work and bytes, and zlib's fastest
    // level already finds the long runs; a frame costs well under a millisecond.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The picture at its scale: each row of the screen widened once and repeated for its rows.
std::vector<uint8_t> scaled_rgb(const std::vector<uint8_t>& rgb, const StillScale& scale) {
    const size_t row_bytes = static_cast<size_t>(scale.width()) * 3;
    std::vector<uint8_t> out(row_bytes * static_cast<size_t>(scale.height()));
    std::vector<uint8_t> wide;
    for (int row = 0; row < sim::FRAME_HEIGHT; ++row) {
        scale.widen(std::span(rgb).subspan(static_cast<size_t>(row) * sim::FRAME_WIDTH * 3, sim::FRAME_WIDTH * 3), 3, wide);
        for (int y = scale.first_row(row); y < scale.first_row(row + 1); ++y)
            std::copy(wide.begin(), wide.end(), out.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> png_file_bytes(const sim::Frame& frame, const StillScale& scale) {
    // RGB rather than a palette image: what the frame looked like, viewable and comparable by any
    // tool, whatever palette trick produced it. Each row through the palette it was shown in.
    std::vector<uint8_t> rgb = frame.rgb();
    if (!scale.as_is()) rgb = scaled_rgb(rgb, scale);
    std::vector<uint8_t> bytes;
    bytes.reserve(64 * 1024);
    PngSink sink{&bytes, {}};
    if (!encode(rgb.data(), scale.width(), scale.height(), sink))
        throw CaptureError(std::string("cannot make a PNG image: ") + sink.reason);
    return bytes;
}

std::vector<uint8_t> png_rgb_bytes(const uint8_t* rgb, int width, int height) {
    std::vector<uint8_t> bytes;
    PngSink sink{&bytes, {}};
    if (!encode(rgb, width, height, sink)) throw CaptureError(std::string("cannot make a PNG image: ") + sink.reason);
    return bytes;
}

void write_png(const sim::Frame& frame, const FolderFile& file, const StillScale& scale) {
    // A file beneath a folder brim works in: a link planted at its name is replaced, not followed.
    OutputFile out(file);
    out.write(png_file_bytes(frame, scale));
    out.commit();
}

}  // namespace capture
