// A sprite sheet's frames.txt: one line per SpriteEntry with what its PNG does not show.
//
//   # frame  file          offset_x  offset_y  mirrored_offset_x  pixel_offset  reserved
//   0        frame_00.png  12        40        3                  0x0000        0
//   1        -             0         0         0                  0x0000        0
//
// The PNG gives the frame's width, height and pixels; '-' is an entry without pixels.
#pragma once

#include "tools/files/folder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brim::archive {

struct SheetEntry {
    std::string file;  // the frame's PNG beside frames.txt; empty for an entry without pixels
    uint8_t offset_x = 0;
    uint8_t offset_y = 0;
    uint8_t mirrored_offset_x = 0;
    uint16_t pixel_offset = 0;  // where the pixels start in the entry's pixel block
    uint8_t reserved = 0;       // byte 7, which nothing reads; kept so that a sheet comes back whole
};

// `heading` is written as comment lines above the list. Throws ArchiveError naming the path.
void write_frames_file(const FolderFile& file, const std::string& heading, std::span<const SheetEntry> entries);

// Throws ArchiveError "path:line: what is wrong" for a line that is not an entry, or entries out of order.
std::vector<SheetEntry> read_frames_file(const FolderFile& file);

}  // namespace brim::archive
