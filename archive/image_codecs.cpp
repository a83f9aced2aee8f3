/*
 * Converts pictures between row-by-row pixels and the four-plane HeadedImage form, and reads a
 * palette back from a picture of colour cells. The two HeadedImage directions use the same index
 * formula, so a change to one must be made to the other.
 */
#include "archive/image_codecs.h"

#include <algorithm>

namespace brim::archive {

ImageSize headed_image_header(std::span<const uint8_t> block) {
    if (block.size() < HEADED_IMAGE_HEADER_BYTES) {
        // A block too short for a header gives 0 x 0, which headed_image_pixels turns into an
        // empty result.
        return {};
    }
    return {block[0] | block[1] << 8, block[2] | block[3] << 8};
}

std::vector<uint8_t> headed_image_pixels(std::span<const uint8_t> block) {
    const auto [width, height] = headed_image_header(block);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t plane_bytes = w / 4 * h;
    std::vector<uint8_t> pixels(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            // The plane is x % 4 and each plane holds w / 4 bytes a row. In an 80 x 30 image a
            // plane is 600 bytes, so pixel (5, 2) lies at 4 + 1 * 600 + 2 * 20 + 1 = 645.
            pixels[y * w + x] = block[HEADED_IMAGE_HEADER_BYTES + (x % 4) * plane_bytes + y * (w / 4) + x / 4];
        }
    }
    return pixels;
}

std::vector<uint8_t> headed_image_block(int width, int height, std::span<const uint8_t> pixels) {
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t plane_bytes = w / 4 * h;
    std::vector<uint8_t> block(HEADED_IMAGE_HEADER_BYTES + w * h);
    // Both sizes are stored low byte first and keep only 16 bits.
    block[0] = static_cast<uint8_t>(w);
    block[1] = static_cast<uint8_t>(w >> 8);
    block[2] = static_cast<uint8_t>(h);
    block[3] = static_cast<uint8_t>(h >> 8);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            block[HEADED_IMAGE_HEADER_BYTES + (x % 4) * plane_bytes + y * (w / 4) + x / 4] = pixels[y * w + x];
        }
    }
    return block;
}

SwatchColours palette_from_swatch(int width, int height, std::span<const uint8_t> rgb) {
    if (width != height || width <= 0 || width % 16 != 0) {
        return {{},
                "is " + std::to_string(width) + "x" + std::to_string(height) +
                    "; a palette swatch is 16 x 16 cells of " + "equal size (" + std::to_string(SWATCH_SIDE) + "x" +
                    std::to_string(SWATCH_SIDE) + " as unpacked)"};
    }
    // The cell size comes from the picture, so an enlarged swatch reads as well as one of
    // SWATCH_SIDE. At width 128 a cell is 8 pixels, and entry 37 (row 2, column 5) starts at pixel
    // (40, 16).
    const int cell = width / 16;
    SwatchColours out{std::vector<uint8_t>(768), {}};
    for (int entry = 0; entry < 256; ++entry) {
        const int top = entry / 16 * cell;
        const int left = entry % 16 * cell;
        const uint8_t* first = &rgb[3 * static_cast<std::size_t>(top * width + left)];
        for (int y = top; y < top + cell; ++y) {
            for (int x = left; x < left + cell; ++x) {
                // Every pixel must match the cell's top left one exactly; rgb holds three bytes
                // for each pixel.
                if (!std::equal(first, first + 3, &rgb[3 * static_cast<std::size_t>(y * width + x)])) {
                    return {{},
                            "cell " + std::to_string(entry) + " (row " + std::to_string(entry / 16) + ", column " +
                                std::to_string(entry % 16) + ") is not one colour at pixel " + std::to_string(x) + "," +
                                std::to_string(y)};
                }
            }
        }
        std::copy(first, first + 3, out.palette.begin() + 3 * entry);
    }
    return out;
}

}  // namespace brim::archive
