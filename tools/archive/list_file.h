// The two text lists of an unpacked archive (blocks.txt, a sheet's frames.txt) share their
// reading: one record a line, words split by blanks, '#' to the end of a line a comment, numbers
// decimal or 0x hex.
#pragma once

#include "tools/files/folder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brim::archive {

struct ListLine {
    int number = 0;  // from 1
    std::vector<std::string> words;
};

// The lines that hold words. Throws ArchiveError naming the path if it cannot be read.
std::vector<ListLine> read_list_file(const FolderFile& file);

// The number in `word`, at most `max`; throws ArchiveError "path:line: what ..." otherwise.
uint32_t list_number(const std::string& path, const ListLine& line, std::size_t word, const char* what, uint32_t max);

// A file named inside the unpacked folder: relative, without "..". Throws ArchiveError otherwise.
const std::string& list_file_name(const std::string& path, const ListLine& line, std::size_t word);

[[noreturn]] void list_error(const std::string& path, const ListLine& line, const std::string& what);

}  // namespace brim::archive
