// One block that is not part of a sprite sheet, as the file a person edits: pictures and headed
// images as palette PNGs, a palette as a swatch PNG, the music as an .imf file, and any block as
// its raw bytes in a .bin file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "archive/archive_layout.h"
#include "tools/files/folder.h"

namespace brim::archive {

struct UnpackedFile {
    std::string name;  // inside the folder
    std::string note;  // why the block went to a .bin file instead of its own form; empty if it did not
    std::string rest;  // the file of the bytes `name` cannot hold (rest_files.h); empty for none
};

// Writes the block's file into `folder`, and the bytes it cannot hold beside it. `palette` (768
// bytes, 8-bit form) shows the colour numbers of pictures that carry no palette of their own.
// Throws on a file that cannot be written.
UnpackedFile unpack_block(const ArchiveBlock& block, std::span<const uint8_t> bytes, std::span<const uint8_t> palette,
                          const FolderRef& folder);

// The block's raw bytes as NAME.bin.
UnpackedFile unpack_raw_block(const ArchiveBlock& block, std::span<const uint8_t> bytes, const FolderRef& folder,
                              std::string note);

// Reads the file at `path` (its extension tells the form) and writes the block into `out`, which
// holds the archive's bytes of the block as they stand: bytes that the file does not define (the
// title picture's last four, from its rest file or the archive) keep their value. Throws
// ArchiveError naming the path and what is wrong. A PNG of any colour type is taken whose every
// colour is one of `palette` (768 bytes: the palette unpack showed the block in).
void pack_block(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> out,
                std::span<const uint8_t> palette);

}  // namespace brim::archive
