// Builds an archive file from its layout: a byte array as long as the last block's end, each
// block filled by its generator, zero where no block lies or a block has no generator yet.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/archive_layout.h"

namespace brim::archive {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ArchiveError naming the blocks if two of them overlap or one is empty.
void check_layout(std::span<const ArchiveBlock> layout);

// Fills one block; `out` is exactly the block's length and zero on entry.
using BlockFiller = std::function<void(const ArchiveBlock& block, std::span<uint8_t> out)>;

// check_layout, then every block in turn.
std::vector<uint8_t> build_archive_image(std::span<const ArchiveBlock> layout, const BlockFiller& fill);

}  // namespace brim::archive
