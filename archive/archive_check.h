// Whether each block the programs read has the shape its reader needs, before a program is run
// on the archive: the programs trust what they read (a sprite entry is drawn from wherever it
// points, a headed image at whatever size its header gives), so a broken block shows as noise, a
// menu without buttons or a fault long after the cause. What each reader needs:
//
//   every block     whole inside the file (a block past the end reads short or not at all)
//   Palette         whole (768 bytes); a picture block's palette too
//   Picture         whole (its 320 x 112 pixels)
//   HeadedImage     width a multiple of 4 and not 0, height 1..255, 4 + width x height bytes inside
//                   the block, and inside the 328 x 200 page where the program draws it (no clip)
//   SpriteDirectory every entry's width x height pixels from its pixel_offset inside the
//                   program's sprite pixel block
//   Music           a piece the music player takes (host/music/imf_block.h)
//
// Bytes only, so brim (`archive check`, `run`, `dos run`) and the page's module use the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/archive_layout.h"

namespace brim::archive {

// Reads up to out.size() archive bytes from `offset` on; returns how many there were.
using ArchiveRead = std::function<std::size_t(uint64_t offset, std::span<uint8_t> out)>;

struct BlockVerdict {
    const ArchiveBlock* block;
    std::string problem;  // empty when the block has the shape its reader needs
    bool past_end;        // the problem is that the file ends before the block does

    bool holds() const { return problem.empty(); }
};

// Every block `program` reads (both programs' without one), in the order of their offsets.
std::vector<BlockVerdict> check_archive(uint64_t size, const ArchiveRead& read, std::optional<Program> program = {});
std::vector<BlockVerdict> check_archive(std::span<const uint8_t> archive, std::optional<Program> program = {});

// "title_picture (35844 bytes at 0x275900): the file ends 1000 bytes into it".
std::string verdict_line(const BlockVerdict& v);

// The lines of the blocks that fail, in order; empty when every block holds. A file that holds
// none of the blocks gets one line that says so instead ("6 bytes: none of the 29 blocks ...").
std::vector<std::string> archive_findings(const std::vector<BlockVerdict>& verdicts);

}  // namespace brim::archive
