// The one way in: every file brim reads (--input, --archive, the archive to unpack, the files of a
// folder to pack, their PNGs, the files a DOSBox run leaves) is opened once here, without blocking
// (a FIFO with no writer cannot hold the open), checked with fstat on that descriptor (a regular
// file: a folder, /dev/zero or a FIFO is refused by name before the run instead of reading
// forever or running on nothing), and read from that same descriptor, so nothing can be swapped in
// between a check and a read.
// A path the user named is taken as given (a user's --archive or --input may be a link to a
// regular file); with InputLinks::Refuse a link at its last part is refused. A file beneath a
// folder brim works in is reached from the folder's descriptor with no link followed at any part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/files/folder.h"

enum class InputLinks { Follow, Refuse };

// Opens the file for reading and returns the descriptor (blocking again, close-on-exec); throws
// BadInput naming it unless it is a regular file that can be read.
int open_input_file(const std::string& path, InputLinks links = InputLinks::Follow);
int open_input_file(const FolderFile& file, InputLinks links = InputLinks::Follow);

// At most `limit` bytes from the file's start (`limit + 1` tells a file that is too long); throws
// BadInput naming the file.
std::vector<uint8_t> read_input_file(const std::string& path, std::size_t limit, InputLinks links = InputLinks::Follow);
std::vector<uint8_t> read_input_file(const FolderFile& file, std::size_t limit, InputLinks links = InputLinks::Follow);

// A descriptor closed when it goes.
class InputFd {
public:
    explicit InputFd(int fd) : fd_(fd) {}
    ~InputFd();
    InputFd(const InputFd&) = delete;
    InputFd& operator=(const InputFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
