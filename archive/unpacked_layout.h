// How the blocks of an archive become files a person can edit: which blocks form a sprite sheet,
// what size each picture has, and which palette shows a block's colour numbers.
#pragma once

#include <cstdint>
#include <span>

#include "archive/archive_layout.h"

namespace brim::archive {

// Entries first_entry .. first_entry + entry_count - 1 of a sheet's directory have their pixels
// in this block, each entry's pixel_offset counting from the block's start.
struct SheetPart {
    const char* pixel_block;
    uint8_t first_entry;
    uint8_t entry_count;
};

struct SheetDescription {
    const char* folder;           // of the unpacked frames, and the stem of their list
    const char* directory_block;  // the SpriteEntry records
    std::span<const SheetPart> parts;
};

// The two sheets. The title menu's directory serves twenty intro blocks (frame i in intro block i)
// and the menu's own pixel block (frames 20 to 38), which the program reads in turn into one buffer.
std::span<const SheetDescription> sprite_sheets();

// The sheet that the block is the directory or a pixel block of, or nullptr.
const SheetDescription* sheet_of(const char* block_name);

// The part that holds the entry's pixels, or nullptr.
const SheetPart* part_of_entry(const SheetDescription& sheet, std::size_t entry);

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size the programs draw a picture or headed image of this block at: full band pictures
// 320 x 112, buttons 80 x 30. {0, 0} for a block that is not a picture.
ImageSize image_size(const ArchiveBlock& block);

// The palette whose colours a block's pixels are shown in: the scene picture's for the scene
// program, the menu palette for the title menu.
enum class PaletteSource : uint8_t { ScenePicture, MenuPalette };
PaletteSource palette_source(const ArchiveBlock& block);

// Entry i is (i, i, i): for pictures whose palette the archive does not hold.
std::span<const uint8_t, 768> grey_ramp();

}  // namespace brim::archive
