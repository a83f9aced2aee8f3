#include "tools/capture/png_writer.h"

#include <png.h>

#include "tools/capture/capture_error.h"
#include "tools/files/output_file.h"

namespace capture {

std::vector<uint8_t> png_file_bytes(const sim::Frame& frame) {
    // RGB rather than a palette image: what the frame looked like, viewable and comparable by any
    // tool, whatever palette trick produced it.
    // Each row through the palette it was shown in.
    const std::vector<uint8_t> rgb = frame.rgb();

    // The simplified API reports errors through the image record, not longjmp.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = sim::FRAME_WIDTH;
    image.height = sim::FRAME_HEIGHT;
    image.format = PNG_FORMAT_RGB;
    // Into a buffer as large as the worst case, so the image is compressed once: asked for its
    // size first, libpng would compress it twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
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
