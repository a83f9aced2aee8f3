// The bytes of a block that its own file cannot hold: a picture's bytes past its pixels (the
// title picture's last four) and the bytes of a sprite pixel block that no frame covers. Unpack
// keeps them beside the block's file in NAME.rest.bin when any of them is not zero (where a new
// archive would have zeros), blocks.txt names that file after the block's own, and pack lays it
// down under the block's file: unpack and pack give back every byte of every block.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "archive/archive_layout.h"
#include "tools/files/folder.h"

namespace brim::archive {

// Where the bytes the block's file does not hold begin: past a picture's pixels; 0 for a sprite
// pixel block (its frames are laid over the rest); the block's length for every other form.
std::size_t rest_start(const ArchiveBlock& block);

// NAME.rest.bin in the folder `beside` names (empty: the top of the unpacked folder).
std::string rest_file_name(const ArchiveBlock& block, const std::string& beside = {});

// Writes `rest` (the block's bytes from rest_start, those its file holds as zeros) as `name` in
// the folder unless every byte is zero; returns the name written, or empty.
std::string unpack_rest(std::span<const uint8_t> rest, const FolderRef& folder, const std::string& name);

// Reads the rest file into `block` (the block's bytes) from rest_start on. Throws ArchiveError
// naming the file when it is not as long as that stretch, or the block has no rest.
void pack_rest(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> bytes);

}  // namespace brim::archive
