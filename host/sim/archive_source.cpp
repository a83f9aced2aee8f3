/*
 * Reads archive bytes at a given offset, from a vector or through a file descriptor. Both sources
 * return a short count at the end and 0 beyond it.
 */
#include "host/sim/archive_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {

size_t ArchiveBytes::read(uint64_t offset, std::span<uint8_t> out) const {
    if (offset >= bytes_.size()) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(out.size(), bytes_.size() - offset));
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    return n;
}

// Takes ownership of the descriptor. The destructor does not run when a constructor throws, so the
// failure path closes it here.
ArchiveFile::ArchiveFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw ArchiveReadError(name_ + ": is not a regular file");
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

ArchiveFile::~ArchiveFile() { ::close(fd_); }

size_t ArchiveFile::read(uint64_t offset, std::span<uint8_t> out) const {
    size_t done = 0;
    // pread may return less than was asked, so the loop goes on until the request is filled or the
    // size taken at opening is reached.
    while (done < out.size() && offset + done < size_) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ArchiveReadError(name_ + ": cannot be read (" + std::strerror(errno) + ")");
        if (n == 0) break;  // the file became shorter while the run went on
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace sim
