// The archive that pack writes: the stretch of it that holds the blocks in memory, and the rest
// (the bytes past the blocks, gigabytes in a padded archive) copied around it from the file as it
// stands, holes kept, so that pack's memory does not grow with the archive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class InputFd;

namespace brim::archive {

class ArchiveRewrite {
public:
    // The archive at `path` (through a link: it is the user's own file) or, where there is none, a
    // new one of `head_length` zero bytes; its first `head_length` bytes in memory, zero past its
    // end. Throws ArchiveError naming the path.
    ArchiveRewrite(const std::string& path, uint64_t head_length);
    ~ArchiveRewrite();
    ArchiveRewrite(const ArchiveRewrite&) = delete;
    ArchiveRewrite& operator=(const ArchiveRewrite&) = delete;

    std::span<uint8_t> head() { return head_; }
    // The archive written is at least `end` bytes long (zeros past the old one's end).
    void reach(uint64_t end) { length_ = std::max(length_, end); }

    // Replaces the archive in one rename (a temporary beside it, synced): as much of the head as
    // it is long, then the old file's bytes past the head. Throws ArchiveError naming the file;
    // the old archive is then as it was.
    void write();

private:
    std::string path_;
    std::unique_ptr<InputFd> old_;  // the archive as it stands; none for a new one
    uint64_t length_ = 0;           // of the archive written
    std::vector<uint8_t> head_;
};

}  // namespace brim::archive
