// What `brim dos run` copies into its run folder (the archive above all): holes kept, so a padded
// archive of a tebibyte costs no time, and a held Ctrl-C stops the copy with nothing left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/dos/dos_run.h"
#include "tools/files/interrupt_cleanup.h"

namespace fs = std::filesystem;

namespace {

class RunFolderCopy : public ::testing::Test {
protected:
    RunFolderCopy() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~RunFolderCopy() override { fs::remove_all(dir); }

    // The bytes at `offset` of `path`.
    static std::string bytes_at(const fs::path& path, uint64_t offset, size_t count) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        return bytes;
    }
    static void put_at(const fs::path& path, uint64_t offset, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // A file of the folder, reached from its descriptor as the run folder's are.
    FolderFile in_folder(const std::string& name) const {
        return FolderFile(std::make_shared<const Folder>(Folder::open(dir.string())), name);
    }

    const fs::path dir = fs::temp_directory_path() / ("brim_run_folder_copy_" + std::to_string(::getpid()));
};

constexpr uint64_t TIB = uint64_t{1} << 40;

// A tebibyte of hole with data at its start, in its middle and at its end comes over whole (read
// densely it would take an hour), and where the file system has holes it stays one.
TEST_F(RunFolderCopy, APaddedArchiveComesOverWithItsHoles) {
    const fs::path from = dir / "padded.dat", to = dir / "ARCHIVE.DAT";
    put_at(from, 0, "start");
    put_at(from, TIB / 2 + 3, "middle");
    put_at(from, TIB - 3, "end");
    copy_into_run_folder(from, in_folder("ARCHIVE.DAT"));
    EXPECT_EQ(fs::file_size(to), TIB);
    EXPECT_EQ(bytes_at(to, 0, 5), "start");
    EXPECT_EQ(bytes_at(to, TIB / 2, 9), std::string(3, '\0') + "middle");
    EXPECT_EQ(bytes_at(to, TIB - 3, 3), "end");
    struct stat st {};
    ASSERT_EQ(::stat(to.c_str(), &st), 0);
    EXPECT_LT(static_cast<uint64_t>(st.st_blocks) * 512, uint64_t{1} << 20);
}

// In a process of its own, as brim is during a run: the signal is held, the copy ends with
// DosRunInterrupted and leaves no file, not even a temporary.
TEST_F(RunFolderCopy, AHeldSignalStopsTheCopyAndLeavesNothing) {
    const fs::path from = dir / "archive.dat";
    put_at(from, 0, std::string(3 << 20, 'x'));
    EXPECT_EXIT(
        {
            install_interrupt_cleanup();
            HoldSignals hold;
            ::raise(SIGINT);
            try {
                copy_into_run_folder(from, in_folder("ARCHIVE.DAT"));
            } catch (const DosRunInterrupted&) {
                const auto left = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
                ::_exit(left == 1 ? 0 : 2);
            }
            ::_exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
