#include "tools/archive/binary_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "archive/archive_builder.h"
#include "tools/files/output_file.h"

namespace brim::archive {

std::vector<uint8_t> read_binary_file(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ArchiveError(path + ": cannot open (" + std::strerror(errno) + ")");
    }
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (bytes.size() < limit && in) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        throw ArchiveError(path + ": cannot read (" + std::strerror(errno) + ")");
    }
    return bytes;
}

void write_binary_file(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw ArchiveError(path + ": cannot write (" + std::strerror(errno) + ")");
    }
}

void write_archive_file(const std::string& path, std::span<const uint8_t> bytes) {
    // A temporary file of an unpredictable name beside the archive, synced and renamed over it;
    // removed if anything fails or brim is stopped, so the old archive stays whole.
    try {
        OutputFile out(path);
        out.write(bytes);
        out.commit();
    } catch (const std::runtime_error& e) {
        throw ArchiveError(e.what());
    }
}

}  // namespace brim::archive
