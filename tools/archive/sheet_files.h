// A sprite sheet (its directory and the pixel blocks its entries point into) as a folder with one
// PNG per frame, colour 0 transparent, and a frames.txt with the rest of each SpriteEntry.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "archive/unpacked_layout.h"
#include "tools/files/folder.h"

namespace brim::archive {

// Why the archive's bytes cannot be taken apart as this sheet (a block past the end of the file,
// an entry whose pixels reach past its block), or empty if they can.
std::string sheet_problem(const SheetDescription& sheet, std::span<const uint8_t> archive);

struct UnpackedSheet {
    std::string list;                          // frames.txt, relative to the folder
    std::map<std::string, std::string> rests;  // pixel block: the file of what no frame covers
};

// Writes SHEET_FOLDER/frame_NN.png and SHEET_FOLDER/frames.txt under `folder`, the frames in
// `palette`, and beside them SHEET_FOLDER/NAME.rest.bin for each pixel block whose bytes that no
// frame covers are not all zero; names are relative to `folder`. The sheet has no sheet_problem.
UnpackedSheet unpack_sheet(const SheetDescription& sheet, std::span<const uint8_t> archive,
                           std::span<const uint8_t> palette, const FolderRef& folder);

// Writes the sheet's directory and all its pixel blocks into `archive` (which holds them) from
// the list at `list_path` and the PNGs beside it. A frame keeps its pixel_offset while the block's
// frames all still fit where they are; otherwise that block is laid out afresh from its start and
// a line saying so goes to `notes`. A frame's PNG may be of any colour type whose colours are
// those of `palette` (768 bytes; fully transparent is colour 0). Throws ArchiveError naming the
// file and what is wrong.
void pack_sheet(const SheetDescription& sheet, const FolderFile& list, std::span<uint8_t> archive,
                std::span<const uint8_t> palette, std::vector<std::string>& notes);

}  // namespace brim::archive
