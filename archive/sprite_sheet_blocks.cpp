/*
 * Converts between frames with row-by-row pixels and the pair of archive blocks, a directory of
 * 8-byte entries and a column-major pixel block. Packing lays the frames end to end and writes
 * each start into its entry; unpacking follows those starts, so it also accepts entries that share
 * pixels or leave gaps.
 */
#include "archive/sprite_sheet_blocks.h"

#include <stdexcept>
#include <string>

namespace brim::archive {

namespace {

constexpr std::size_t ENTRY_BYTES = 8;

}  // namespace

SpriteSheetBlocks pack_sprite_sheet(std::span<const SpriteFrame> frames, std::size_t directory_length,
                                    std::size_t pixel_length) {
    if (frames.size() * ENTRY_BYTES > directory_length) {
        throw std::length_error(std::to_string(frames.size()) + " sprite entries do not fit in " +
                                std::to_string(directory_length) + " bytes");
    }
    // Both blocks start as zeros, so unused directory entries read back as empty 0 x 0 frames.
    SpriteSheetBlocks out{std::vector<uint8_t>(directory_length, 0), std::vector<uint8_t>(pixel_length, 0)};
    std::size_t at = 0;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const SpriteFrame& f = frames[n];
        const std::size_t size = std::size_t{f.width} * f.height;
        if (f.pixels.size() != size) {
            throw std::invalid_argument("sprite frame " + std::to_string(n) + " has " +
                                        std::to_string(f.pixels.size()) + " pixels for " + std::to_string(f.width) +
                                        "x" + std::to_string(f.height));
        }
        // The start must also fit the entry's 16-bit field: 65536 would be stored as 0 and point
        // at the first frame.
        if (at + size > pixel_length || at > 0xFFFF) {
            throw std::length_error("sprite frame " + std::to_string(n) + " does not fit in the " +
                                    std::to_string(pixel_length) + "-byte pixel block");
        }
        uint8_t* entry = out.directory.data() + n * ENTRY_BYTES;
        // Low byte first: a start of 37000 (0x9088) is stored as 0x88, 0x90.
        entry[0] = static_cast<uint8_t>(at);
        entry[1] = static_cast<uint8_t>(at >> 8);
        entry[2] = f.offset_x;
        entry[3] = f.offset_y;
        entry[4] = f.width;
        entry[5] = f.height;
        entry[6] = f.mirrored_offset_x;
        entry[7] = 0;
        // Column by column: the blit writes one plane per column.
        for (std::size_t col = 0; col < f.width; ++col) {
            for (std::size_t row = 0; row < f.height; ++row) {
                // A frame 2 wide and 3 high with rows ab, cd, ef is stored as a c e b d f. The
                // running position ends up at the next frame's start.
                out.pixels[at++] = f.pixels[row * f.width + col];
            }
        }
    }
    return out;
}

std::vector<SpriteFrame> unpack_sprite_sheet(std::span<const uint8_t> directory, std::span<const uint8_t> pixels) {
    std::vector<SpriteFrame> frames;
    // Here n counts bytes, not entries, and a tail shorter than 8 bytes is ignored. The result has
    // one frame per whole entry, empty ones included, so indexes match the directory.
    for (std::size_t n = 0; n + ENTRY_BYTES <= directory.size(); n += ENTRY_BYTES) {
        const uint8_t* e = directory.data() + n;
        SpriteFrame f;
        const std::size_t start = e[0] | e[1] << 8;
        f.offset_x = e[2];
        f.offset_y = e[3];
        f.width = e[4];
        f.height = e[5];
        f.mirrored_offset_x = e[6];
        // Checked before the copy, which indexes the block without bounds tests. An empty entry
        // must still start no later than the block's end.
        if (start + std::size_t{f.width} * f.height > pixels.size()) {
            throw std::out_of_range("sprite entry " + std::to_string(n / ENTRY_BYTES) +
                                    " reaches past the pixel block");
        }
        f.pixels.resize(std::size_t{f.width} * f.height);
        for (std::size_t col = 0; col < f.width; ++col) {
            for (std::size_t row = 0; row < f.height; ++row) {
                // The inverse of the packing order: a column takes height bytes, so column 1, row
                // 2 of a frame 3 high is byte 5 from its start.
                f.pixels[row * f.width + col] = pixels[start + col * f.height + row];
            }
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

}  // namespace brim::archive
