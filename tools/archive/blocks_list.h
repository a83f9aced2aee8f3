// blocks.txt of an unpacked archive: which file holds each block. Unpack writes it; pack reads
// it, so files left over from an earlier unpack into the same folder are never packed.
//
//   # block                  offset    length  file
//   scene_music              0x15FD11  3589    scene_music.imf
//   # menu_palette           0x268AB0  768     skipped: all zero
//   title_picture            0x275900  35844   title_picture.png title_picture.rest.bin
//
// A fifth word names the file of the block's bytes that its own file cannot hold (rest_files.h).
#pragma once

#include "tools/files/folder.h"

#include <span>
#include <string>
#include <vector>

#include "archive/archive_layout.h"

namespace brim::archive {

constexpr const char* BLOCKS_LIST_NAME = "blocks.txt";

struct BlockRow {
    const ArchiveBlock* block = nullptr;
    std::string file;  // inside the unpacked folder; empty for a block that was skipped
    std::string note;  // why it was skipped or written raw
    std::string rest;  // the file of the bytes `file` does not hold; empty for none
    int line = 0;      // of blocks.txt, when read back
};

// Rows in the given order, `heading` as comment lines above them. Throws ArchiveError.
void write_blocks_list(const FolderFile& file, const std::string& heading, std::span<const BlockRow> rows);

// The rows that name a file. Throws ArchiveError "path:line: ..." for an unknown block, an offset
// or length other than the layout's, a block listed twice, or a file outside the folder.
std::vector<BlockRow> read_blocks_list(const FolderFile& file);

}  // namespace brim::archive
