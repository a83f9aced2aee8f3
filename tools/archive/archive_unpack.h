// `brim archive unpack ARCHIVE DIR`: every block of the layout that the archive holds, as files a
// person can edit, and blocks.txt saying which file holds which block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brim::archive {

// Creates `folder` if needed. Returns one line for every block that was skipped (all zero, or
// not wholly inside the file) or written as raw bytes instead of its own form. Throws
// ArchiveError naming the file that cannot be read or written.
// An archive with no block of the layout in it at all is refused.
std::vector<std::string> unpack_archive(const std::string& archive_path, const std::string& folder);

}  // namespace brim::archive
