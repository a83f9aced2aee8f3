#include "tools/capture/png_writer.h"

#include <png.h>

#include "tools/capture/capture_error.h"
#include "tools/files/output_file.h"

namespace capture {

std::vector<uint8_t> png_file_bytes(const sim::Frame& frame) {
    // RGB rather than a palette image: what the frame looked like, viewable and comparable by any
    // tool, whatever palette trick produced it.
    std::vector<uint8_t> rgb(static_cast<size_t>(sim::FRAME_WIDTH) * sim::FRAME_HEIGHT * 3);
    for (size_t i = 0; i < frame.pixels.size(); ++i)
        for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = frame.palette[frame.pixels[i] * 3u + c];

    // The simplified API reports errors through the image record, not longjmp.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = sim::FRAME_WIDTH;
    image.height = sim::FRAME_HEIGHT;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw CaptureError("cannot make a PNG image: " + reason);
    }
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw CaptureError("cannot make a PNG image: " + reason);
    }
    bytes.resize(size);
    return bytes;
}

void write_png(const sim::Frame& frame, const std::string& path) {
    OutputFile file(path);
    file.write(png_file_bytes(frame));
    file.commit();
}

}  // namespace capture
