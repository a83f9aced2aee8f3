// Which of the blocks the programs read lie past the end of an archive: what brim says of an
// archive before a run, and what the web page says of a chosen file. Needs nothing but the layout,
// so the page's WebAssembly module builds it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "archive/archive_layout.h"

namespace brim::archive {

// The blocks that `program` reads (both programs' without one).
std::size_t blocks_read(std::optional<Program> program = {});

// How many of them do not end inside an archive of `size` bytes.
std::size_t blocks_past_end_count(uint64_t size, std::optional<Program> program = {});

// The same as the one line brim says of it ("a.dat: 1000 bytes: 14 blocks the programs read lie
// past its end"); empty when the archive holds them all.
std::string blocks_past_end(const std::string& archive_path, uint64_t size, std::optional<Program> program = {});

}  // namespace brim::archive
