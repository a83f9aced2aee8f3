// Where the simulated host gets archive bytes: from the archive file, read as the programs ask
// for blocks (a game archive can be large, and a run reads a small part of it), or from bytes in
// memory for tests that build their own archive.
#pragma once

#include <stdint.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;
    virtual uint64_t size() const = 0;
    // Fills `out` from `offset` on; returns how many bytes there were (fewer at the end).
    virtual size_t read(uint64_t offset, std::span<uint8_t> out) const = 0;
};

class ArchiveBytes final : public ArchiveSource {
public:
    explicit ArchiveBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    size_t read(uint64_t offset, std::span<uint8_t> out) const override;

private:
    std::vector<uint8_t> bytes_;
};

class ArchiveReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open archive file; one pread per request, so a block costs one system call.
class ArchiveFile final : public ArchiveSource {
public:
    // Takes the descriptor of a regular file, opened for reading; `name` is for messages.
    ArchiveFile(int fd, std::string name);
    ~ArchiveFile() override;
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    uint64_t size() const override { return size_; }
    // Throws ArchiveReadError when the file cannot be read.
    size_t read(uint64_t offset, std::span<uint8_t> out) const override;

private:
    int fd_;
    std::string name_;
    uint64_t size_ = 0;
};

}  // namespace sim
