// Files brim reads (--input, --archive, the archive to unpack): regular files only, so that a
// folder, /dev/zero or a FIFO is refused by name before the run instead of reading forever or
// running on nothing. Symbolic links to regular files are followed.
#pragma once

#include <string>

// Throws BadInput naming `path` unless it is a regular file that can be read.
void check_input_file(const std::string& path);

// Opens `path` for reading and returns the descriptor; throws BadInput as check_input_file.
int open_input_file(const std::string& path);
