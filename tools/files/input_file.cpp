#include "tools/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/files/bad_input.h"

int open_input_file(const std::string& path) {
    // Not blocking: the open of a FIFO with no writer would wait forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw BadInput(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) throw BadInput(path, "is a folder, not a file");
        throw BadInput(path, "is not a regular file (a device, FIFO or socket cannot be read as one)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void check_input_file(const std::string& path) { ::close(open_input_file(path)); }
