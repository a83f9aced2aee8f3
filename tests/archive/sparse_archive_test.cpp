// Archives padded far past their blocks: pack holds only the stretch with the blocks, copies the
// rest around it, and keeps the holes of a sparse file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tools/archive/archive_pack.h"
#include "tools/archive/archive_unpack.h"
#include "tools/files/input_file.h"
#include "tools/files/output_file.h"
#include "tools/files/sparse_file.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

using testing::every_block_archive;
using testing::read_file;
using testing::ScratchFolder;
using testing::write_file;

constexpr uint64_t MIB = 1 << 20;

uint64_t allocated_bytes(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return static_cast<uint64_t>(st.st_blocks) * 512;
}

// Whether the folder's file system keeps a hole as a hole (tmpfs and ext4 do).
bool has_holes(const ScratchFolder& s) {
    const std::string probe = s / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool ok = fd >= 0 && ::ftruncate(fd, 4 * MIB) == 0;
    if (fd >= 0) ::close(fd);
    const bool holes = ok && allocated_bytes(probe) == 0;
    std::filesystem::remove(probe);
    return holes;
}

void put_at(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

void set_length(const std::string& path, uint64_t length) {
    std::error_code ec;
    std::filesystem::resize_file(path, length, ec);
    ASSERT_FALSE(ec) << ec.message();
}

std::vector<uint8_t> bytes_at(const std::string& path, uint64_t offset, std::size_t count) {
    const InputFd fd(open_input_file(path));
    std::vector<uint8_t> bytes(count);
    EXPECT_EQ(::pread(fd.get(), bytes.data(), count, static_cast<off_t>(offset)), static_cast<ssize_t>(count));
    return bytes;
}

// Zero pages are left as holes, everything else lands byte for byte, and a copy of a range reads
// the data of the input and gives back its holes.
TEST(SparseFile, ZeroPagesBecomeHolesAndEveryOtherByteLands) {
    ScratchFolder s;
    std::vector<uint8_t> bytes(3 * MIB + 100, 0);
    bytes[5] = 1;                      // a page with data
    bytes[MIB + 4095] = 2;             // the last byte of a page
    bytes[2 * MIB] = 3;                // the first byte of a page
    bytes[bytes.size() - 1] = 4;       // in the short page at the end
    {
        OutputFile out(s / "written");
        write_sparse_at(out, 4096 - 7, bytes);  // not on a page boundary
        set_sparse_size(out, 8 * MIB);
        out.commit();
    }
    std::vector<uint8_t> expected(8 * MIB, 0);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 4096 - 7);
    EXPECT_EQ(read_file(s / "written"), expected);
    if (has_holes(s)) {
        EXPECT_LE(allocated_bytes(s / "written"), 64u * 1024);
    }

    {
        const InputFd in(open_input_file(s / "written"));
        OutputFile out(s / "copied");
        copy_sparse(in.get(), s / "written", MIB, 7 * MIB, out);
        set_sparse_size(out, 8 * MIB);
        out.commit();
    }
    std::vector<uint8_t> part(8 * MIB, 0);
    std::copy(expected.begin() + MIB, expected.begin() + 7 * MIB, part.begin() + MIB);
    EXPECT_EQ(read_file(s / "copied"), part);
    if (has_holes(s)) {
        EXPECT_LE(allocated_bytes(s / "copied"), 64u * 1024);
    }
}

// The hook before each chunk can stop a copy; nothing is put in place then.
TEST(SparseFile, ACopyStopsWhenTheHookBeforeAChunkThrows) {
    ScratchFolder s;
    write_file(s / "data", std::vector<uint8_t>(5 * MIB, 0x5A));
    const InputFd in(open_input_file(s / "data"));
    int chunks = 0;
    {
        OutputFile out(s / "copy");
        EXPECT_THROW(copy_sparse(in.get(), s / "data", 0, 5 * MIB, out,
                                 [&] {
                                     if (++chunks == 3) throw std::runtime_error("stop");
                                 }),
                     std::runtime_error);
    }
    EXPECT_EQ(chunks, 3);
    EXPECT_FALSE(std::filesystem::exists(s / "copy"));
}

// An archive padded with a hole to 64 MiB, a few bytes of data far past its blocks and an end
// that is no page boundary: pack changes its block and nothing else, and the hole stays one.
TEST(SparseArchive, PackKeepsWhatLiesPastTheBlocksAndItsHoles) {
    ScratchFolder s;
    write_file(s / "in.dat", every_block_archive());
    unpack_archive(s / "in.dat", s / "u");
    testing::set_png_pixel(s / "u/title_picture.png", 0, 0, 0x01);

    const std::string archive = s / "padded.dat";
    write_file(archive, every_block_archive());
    const uint64_t length = 64 * MIB + 3;
    set_length(archive, length);
    const std::vector<uint8_t> far = {'f', 'a', 'r'};
    put_at(archive, 48 * MIB + 1, far);
    put_at(archive, length - 3, far);

    pack_archive(archive, s / "u");

    EXPECT_EQ(std::filesystem::file_size(archive), length);
    std::vector<uint8_t> head = every_block_archive();
    head[testing::block("title_picture").offset] = 0x01;
    EXPECT_EQ(bytes_at(archive, 0, head.size()), head);
    EXPECT_EQ(bytes_at(archive, 48 * MIB + 1, 3), far);
    EXPECT_EQ(bytes_at(archive, length - 3, 3), far);
    const std::vector<uint8_t> between = bytes_at(archive, head.size(), 48 * MIB + 1 - head.size());
    EXPECT_TRUE(std::all_of(between.begin(), between.end(), [](uint8_t b) { return b == 0; }));
    if (has_holes(s)) {
        EXPECT_LE(allocated_bytes(archive), head.size() + MIB);
    }
}

// A new archive is as long as the layout, its unlisted blocks zero, written as holes.
TEST(SparseArchive, ANewArchiveIsTheLayoutsLength) {
    ScratchFolder s;
    write_file(s / "in.dat", every_block_archive());
    unpack_archive(s / "in.dat", s / "u");
    pack_archive(s / "new.dat", s / "u");
    EXPECT_EQ(read_file(s / "new.dat"), every_block_archive());
}

}  // namespace
}  // namespace brim::archive
