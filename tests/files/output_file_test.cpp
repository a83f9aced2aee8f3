// Each way a write can fail on a good path (the write, the sync, the close, the rename) ends with
// one message naming the file, the temporary removed and the old file as it was; a replaced file
// keeps its owner and permission bits but never a set-ID or sticky bit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/files/bad_input.h"
#include "tools/files/output_file.h"

namespace {

namespace fs = std::filesystem;

// Declared first in each test, so it is destroyed last, after the OutputFile objects that work in
// its folder.
struct Scratch {
    fs::path path;
    Scratch() {
        char tmpl[] = "/tmp/brim-output-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Scratch() { fs::remove_all(path); }
    // Counts whatever the folder holds, hidden names too, so a temporary left beside the target
    // makes it 2.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(path), {})); }
};

std::string text_of(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// These functions fail the way the system calls do, with errno set and -1 returned, because the
// expected message is built from errno.
ssize_t full_write(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
int failed_fsync(int) {
    errno = EIO;
    return -1;
}
// The descriptor is really closed before the failure is reported, so the test leaks none; errno is
// set afterwards so that close cannot change it.
int failed_close(int fd) {
    ::close(fd);
    errno = EDQUOT;
    return -1;
}
int failed_rename(int, const char*, int, const char*) {
    errno = EXDEV;
    return -1;
}

// arm puts one failing function into the table of calls and leaves the others real; says is the
// system's text for the errno that function sets.
struct Failure {
    const char* name;
    void (*arm)(OutputCalls&);
    const char* says;
};

class FailedOutput : public ::testing::TestWithParam<Failure> {
protected:
    void TearDown() override { output_calls() = saved_; }
    // Copied when the fixture is built, before a test can change the shared table, so it holds the
    // real calls.
    OutputCalls saved_ = output_calls();
};

TEST_P(FailedOutput, LeavesTheOldFileAndNoTemporary) {
    Scratch s;
    const fs::path target = s.path / "out.bin";
    std::ofstream(target) << "OLD";
    for (OutputFile::Kind kind : {OutputFile::Kind::Whole, OutputFile::Kind::Log}) {
        std::string message;
        try {
            OutputFile out(target.string(), kind);
            // The failing call goes in only after the OutputFile is constructed, so opening the
            // output succeeds and the failure falls in write or commit.
            GetParam().arm(output_calls());
            out.write(std::string_view("new bytes"));
            out.commit();
        } catch (const BadInput& e) {
            message = e.what();
        }
        // The table is restored inside the loop as well, or the second kind would be constructed
        // with the failing call still in place.
        output_calls() = saved_;
        // If nothing was thrown, message is still empty and this check fails, so a failure passed
        // over in silence is caught too.
        EXPECT_EQ(message, target.string() + ": cannot be written (" + GetParam().says + ")");
        EXPECT_EQ(text_of(target), "OLD");
        // The OutputFile was destroyed while the exception left the try block, so its cleanup is
        // over by the time the entries are counted.
        EXPECT_EQ(s.entries(), 1u) << "no temporary is left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailedOutput,
    ::testing::Values(Failure{"Write", [](OutputCalls& c) { c.write = full_write; }, "No space left on device"},
                      Failure{"Fsync", [](OutputCalls& c) { c.fsync = failed_fsync; }, "Input/output error"},
                      Failure{"Close", [](OutputCalls& c) { c.close = failed_close; }, "Disk quota exceeded"},
                      Failure{"Rename", [](OutputCalls& c) { c.renameat = failed_rename; }, "Invalid cross-device link"}),
    [](const ::testing::TestParamInfo<Failure>& p) { return std::string(p.param.name); });

TEST(OutputFile, AReplacedFileKeepsItsBitsButNoSetId) {
    Scratch s;
    const fs::path target = s.path / "tool";
    std::ofstream(target) << "OLD";
    // 07754 is set-user-ID, set-group-ID and sticky (07000) plus 0754; only the 0754 may come
    // through the replacement.
    ASSERT_EQ(::chmod(target.c_str(), 07754), 0);
    OutputFile out(target.string());
    out.write(std::string_view("NEW"));
    out.commit();
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0754u);
    EXPECT_EQ(text_of(target), "NEW");
}

TEST(OutputFile, RootGivesAReplacedFileItsOwnerBack) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Scratch s;
    const fs::path target = s.path / "theirs";
    std::ofstream(target) << "OLD";
    // The two ids differ from each other, so an owner and group given back in swapped places would
    // show.
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    OutputFile out(target.string());
    out.write(std::string_view("NEW"));
    out.commit();
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// Neither output is committed: /dev/null is a device and is written directly, while a new file in
// a folder is not.
TEST(OutputFile, SaysWhetherItWritesInPlace) {
    Scratch s;
    OutputFile device("/dev/null");
    EXPECT_TRUE(device.in_place());
    OutputFile file((s.path / "f").string());
    EXPECT_FALSE(file.in_place());
}

TEST(OutputFile, AFileBeneathAFolderIsNeverReachedThroughALink) {
    Scratch s;
    fs::create_directories(s.path / "in");
    fs::create_directories(s.path / "elsewhere");
    fs::create_directory_symlink(s.path / "elsewhere", s.path / "in/sub");
    const auto in = std::make_shared<const Folder>(Folder::open((s.path / "in").string()));
    // Here the link is a middle part of the name, so the constructor itself must throw; the check
    // after it shows that not even a temporary was made on the far side.
    EXPECT_THROW(OutputFile(FolderFile(in, "sub/x.png")), BadInput);
    EXPECT_TRUE(fs::is_empty(s.path / "elsewhere"));
    // A link at the last part is replaced by the new file, not followed.
    std::ofstream(s.path / "elsewhere/victim") << "MINE";
    fs::create_symlink(s.path / "elsewhere/victim", s.path / "in/out.png");
    OutputFile out(FolderFile(in, "out.png"));
    out.write(std::string_view("NEW"));
    out.commit();
    // The name in in/ now belongs to a regular file: the link was replaced as a folder entry, and
    // the file it pointed to still holds its text.
    EXPECT_FALSE(fs::is_symlink(s.path / "in/out.png"));
    EXPECT_EQ(text_of(s.path / "elsewhere/victim"), "MINE");
}

}  // namespace
