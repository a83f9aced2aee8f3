// Whole files of bytes, for the blocks of an unpacked archive and the archive itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/files/input_file.h"

namespace brim::archive {

// At most `limit` bytes from the file's start; `limit + 1` is a good limit to tell a file that is
// too long. Only a regular file; through a link only with InputLinks::Follow (the user's own
// archive, not the files of a pack folder). Throws ArchiveError naming the path.
std::vector<uint8_t> read_binary_file(const FolderFile& file, std::size_t limit,
                                      InputLinks links = InputLinks::Refuse);

// Creates or replaces the file whole (a link at the path is replaced, not followed), put in place
// at once or with the rest of its command (command_files.h). Throws ArchiveError naming the path.
void write_binary_file(const FolderFile& file, std::span<const uint8_t> bytes);
void write_text_file(const FolderFile& file, std::string_view text);

// Writes the bytes to `path` through an OutputFile (a temporary beside it, synced and renamed), so
// that a reader never sees half an archive. Throws ArchiveError naming the path.
void write_archive_file(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace brim::archive
