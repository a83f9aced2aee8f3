// Our own sample archive: original artwork and music made by code, at the places the programs
// read. One generator per block; every block the two programs read has one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/archive_layout.h"

namespace brim::art {

using BlockGenerator = void (*)(const archive::ArchiveBlock& block, std::span<uint8_t> out);

// The generator of the named block, or nullptr if the block has none yet.
BlockGenerator sample_generator(const char* block_name);

// The names that have a generator.
std::vector<const char*> sample_generator_names();

// The whole sample archive, the same bytes on every call.
std::vector<uint8_t> build_sample_archive_image();

}  // namespace brim::art
