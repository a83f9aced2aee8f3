// `brim archive pack ARCHIVE DIR`: the files that DIR/blocks.txt lists, checked and written into
// the archive at their blocks' offsets.
#pragma once

#include <string>
#include <vector>

namespace brim::archive {

// Every listed file is read and checked before anything is written; then the archive (created
// zero-filled, as long as the layout, if it does not exist) is replaced in one rename. Blocks
// that are not listed keep their bytes. Returns notes (a sprite block laid out afresh). Throws
// ArchiveError with one line naming the file and what is wrong; the archive is then untouched.
std::vector<std::string> pack_archive(const std::string& archive_path, const std::string& folder);

}  // namespace brim::archive
