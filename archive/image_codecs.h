// The pixel forms of the archive's pictures against plain row-by-row pixels: the planar
// HeadedImage, and the swatch picture that shows a Palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/unpacked_layout.h"

namespace brim::archive {

constexpr std::size_t HEADED_IMAGE_HEADER_BYTES = 4;

// The size a HeadedImage's header gives, both words whole.
ImageSize headed_image_header(std::span<const uint8_t> block);

// The pixels row by row. The block holds at least 4 + width x height bytes of that header.
std::vector<uint8_t> headed_image_pixels(std::span<const uint8_t> block);

// Header and the four plane blocks (columns 0, 4, 8, ... first) of row-by-row pixels; the width
// is a multiple of 4.
std::vector<uint8_t> headed_image_block(int width, int height, std::span<const uint8_t> pixels);

// A Palette is shown as 16 x 16 cells, entry 16 x row + column in each, every cell
// SWATCH_CELL x SWATCH_CELL pixels.
constexpr int SWATCH_CELL = 8;
constexpr int SWATCH_SIDE = 16 * SWATCH_CELL;

// The 768 palette bytes back from a swatch picture of 16 x 16 one-coloured cells of any equal
// size, or the reason it is not one.
struct SwatchColours {
    std::vector<uint8_t> palette;
    std::string problem;  // empty when palette holds the 768 bytes
};
SwatchColours palette_from_swatch(int width, int height, std::span<const uint8_t> rgb);

}  // namespace brim::archive
