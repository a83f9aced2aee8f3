/*
 * Writes and copies data by file position so that pages of zeros and holes in the input stay
 * unwritten. copy_sparse() asks the input where its data lies, reads that in chunks and hands each
 * to write_sparse_at(), which writes the stretches between zero pages. Nothing here moves the
 * output's own offset. A skipped tail does not lengthen the output, so set_sparse_size() must
 * follow to give it its full length.
 */
#include "tools/files/sparse_file.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/files/bad_input.h"
#include "tools/files/output_file.h"

namespace {

constexpr uint64_t PAGE = 4096;
constexpr size_t CHUNK = 1 << 20;

bool all_zero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

[[noreturn]] void cannot_write(const OutputFile& out) {
    throw BadInput(out.path(), std::string("cannot be written (") + std::strerror(errno) + ")");
}

void write_all_at(OutputFile& out, uint64_t offset, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(out.fd(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so one is supplied; the message would
            // otherwise carry the reason of some older failure.
            if (n == 0) errno = ENOSPC;
            cannot_write(out);
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
        offset += static_cast<uint64_t>(n);
    }
}

}  // namespace

void write_sparse_at(OutputFile& out, uint64_t offset, std::span<const uint8_t> bytes) {
    // Runs of pages that hold data are written in one call each; whole zero pages between them not.
    size_t run_start = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        const uint64_t here = offset + at;
        // Steps end on page boundaries of the file, not of the buffer. With offset 4000 and 10000
        // bytes, the first step is the 96 bytes up to 4096, then come two whole pages, then 1712
        // bytes. If the first whole page is zero, bytes 0 to 96 are written at 4000 and the next
        // run starts at 4192.
        const size_t page_end = std::min(bytes.size(), static_cast<size_t>(at + (PAGE - here % PAGE)));
        const bool whole_page = here % PAGE == 0 && page_end - at == PAGE;
        if (whole_page && all_zero(bytes.subspan(at, PAGE))) {
            write_all_at(out, offset + run_start, bytes.subspan(run_start, at - run_start));
            run_start = page_end;
        }
        at = page_end;
    }
    write_all_at(out, offset + run_start, bytes.subspan(run_start));
}

void copy_sparse(int in, const std::string& in_path, uint64_t from, uint64_t to, OutputFile& out,
                 const std::function<void()>& before_chunk) {
    std::vector<uint8_t> chunk;
    uint64_t at = from;
    while (at < to) {
        // The next stretch of data; a file system without holes has data everywhere.
        off_t data = ::lseek(in, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // only a hole is left
        // Any other failure counts as data from here on, so the copy falls back to plain reading
        // rather than losing bytes.
        if (data < 0) data = static_cast<off_t>(at);
        if (static_cast<uint64_t>(data) >= to) break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        const uint64_t end = hole < 0 ? to : std::min<uint64_t>(to, static_cast<uint64_t>(hole));
        // Allocated at the first data found, so a range that is all hole needs no buffer.
        if (chunk.empty()) chunk.resize(CHUNK);
        for (uint64_t pos = static_cast<uint64_t>(data); pos < end;) {
            if (before_chunk) before_chunk();
            const size_t want = static_cast<size_t>(std::min<uint64_t>(CHUNK, end - pos));
            const ssize_t n = ::pread(in, chunk.data(), want, static_cast<off_t>(pos));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw BadInput(in_path, std::string("cannot be read (") + std::strerror(errno) + ")");
            if (n == 0) return;  // the file got shorter while it was copied: its end is here
            write_sparse_at(out, pos, std::span(chunk).first(static_cast<size_t>(n)));
            // Advances by what was read, not by what was wanted, so a short read is continued from
            // where it stopped.
            pos += static_cast<uint64_t>(n);
        }
        at = end;
    }
}

void set_sparse_size(OutputFile& out, uint64_t size) {
    int result;
    do {
        result = ::ftruncate(out.fd(), static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0) cannot_write(out);
}

bool clone_file(int in, OutputFile& out) { return ::ioctl(out.fd(), FICLONE, in) == 0; }
