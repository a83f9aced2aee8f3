/*
 * Opens a file, checks the open descriptor, and hands it over or reads from it up to a limit.
 * read_input_file() goes through open_input_file(), so both refuse the same paths, and its InputFd
 * closes the descriptor on a return or a throw.
 */
#include "tools/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/files/bad_input.h"

namespace {
std::string reason() { return std::strerror(errno); }
}  // namespace

int open_input_file(const std::string& path, InputLinks links) {
    if (path.empty()) throw BadInput("''", "an input file needs a name");
    // O_NOFOLLOW covers only the last part of the path: links among its folders are still
    // followed.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == InputLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ELOOP && links == InputLinks::Refuse)
        throw BadInput(path, "is a link; give the file itself");
    if (fd < 0) throw BadInput(path, "cannot be read (" + reason() + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) throw BadInput(path, "is a folder, not a file");
        throw BadInput(path, "is not a regular file (a device, FIFO or socket cannot be read as one)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::vector<uint8_t> read_input_file(const std::string& path, std::size_t limit, InputLinks links) {
    const InputFd fd(open_input_file(path, links));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (bytes.size() < limit) {
        // With a limit of 70000 the first read asks for 65536 bytes and, if it gets them, the next
        // for 4464. A limit of 0 reads nothing.
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t n = ::read(fd.get(), chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BadInput(path, "cannot be read (" + reason() + ")");
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

InputFd::~InputFd() {
    if (fd_ >= 0) ::close(fd_);
}
