// Sprite frames and the two archive blocks that hold them: a directory of 8-byte SpriteEntry
// records and one block of column-major pixels (colour 0 transparent).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brim::archive {

struct SpriteFrame {
    uint8_t offset_x = 0;  // from the anchor to the left column
    uint8_t offset_y = 0;  // from the anchor to the top row
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t mirrored_offset_x = 0;
    std::vector<uint8_t> pixels;  // row by row, width x height
};

struct SpriteSheetBlocks {
    std::vector<uint8_t> directory;
    std::vector<uint8_t> pixels;
};

// Directory and pixel block of exactly the given lengths, frames packed one after another from
// the block's start, the rest zero. Throws std::length_error if they do not fit.
SpriteSheetBlocks pack_sprite_sheet(std::span<const SpriteFrame> frames, std::size_t directory_length,
                                    std::size_t pixel_length);

// The frames back out of the two blocks. Throws std::out_of_range if an entry's pixels lie
// outside the pixel block.
std::vector<SpriteFrame> unpack_sprite_sheet(std::span<const uint8_t> directory, std::span<const uint8_t> pixels);

}  // namespace brim::archive
