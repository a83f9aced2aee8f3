// A folder held by its descriptor: a name beneath it is opened part by part, and a link at any
// part, a name that climbs out or an absolute one is refused, by openat2 and by the walk alike.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/files/bad_input.h"
#include "tools/files/folder.h"

namespace {

namespace fs = std::filesystem;

// The folder opened is in/; outside/ holds a file with the same last name but other text, so what
// a read returns tells which of the two was reached. The three links in in/ point at a folder, a
// file and nothing at all.
struct Scratch {
    fs::path path;
    Scratch() {
        char tmpl[] = "/tmp/brim-folder-XXXXXX";
        path = mkdtemp(tmpl);
        fs::create_directories(path / "in/sub");
        fs::create_directories(path / "outside");
        std::ofstream(path / "in/sub/file") << "inside";
        std::ofstream(path / "outside/file") << "outside";
        fs::create_directory_symlink(path / "outside", path / "in/linked");
        fs::create_symlink(path / "outside/file", path / "in/last");
        fs::create_symlink(path / "missing", path / "in/dangling");
    }
    ~Scratch() { fs::remove_all(path); }
};

struct Case {
    const char* name;
    int error;  // 0: opened
};

// The choice between openat2 and the walk outlives a test, so TearDown sets it back to true even
// when an assertion has ended the body early.
class OpenBeneath : public ::testing::TestWithParam<std::tuple<bool, Case>> {
protected:
    void TearDown() override { use_openat2(true); }
};

TEST_P(OpenBeneath, RefusesWhatLeavesTheFolder) {
    const auto& [openat2, c] = GetParam();
    use_openat2(openat2);
    Scratch s;
    const Folder in = Folder::open((s.path / "in").string());
    errno = 0;
    const int fd = in.open_beneath(c.name, O_RDONLY);
    // errno is copied at once, since the close below may overwrite it.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (c.error == 0) {
        EXPECT_GE(fd, 0) << c.name << ": " << std::strerror(error);
    } else {
        EXPECT_LT(fd, 0) << c.name;
        EXPECT_EQ(error, c.error) << c.name << ": " << std::strerror(error);
    }
}

// Both ways of opening run all nine names and must give the same errno. "dangling" expects ELOOP,
// not ENOENT: the link itself is refused before its target matters. "sub/../../outside/file" goes
// down one, back up to in/ and then above it, hence EXDEV.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenBeneath,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(Case{"sub/file", 0}, Case{"./sub//file", 0}, Case{"linked/file", ELOOP},
                                         Case{"last", ELOOP}, Case{"dangling", ELOOP}, Case{"../outside/file", EXDEV},
                                         Case{"sub/../../outside/file", EXDEV}, Case{"/etc/passwd", EXDEV},
                                         Case{"missing", ENOENT})),
    [](const ::testing::TestParamInfo<std::tuple<bool, Case>>& p) {
        // A test name may hold only letters, digits and underscores, so "sub/file" by the walk
        // becomes "Walk_sub_file_0"; the index keeps names apart that turn out equal.
        std::string name = std::string(std::get<0>(p.param) ? "Openat2_" : "Walk_") + std::get<1>(p.param).name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_" + std::to_string(p.index);
    });

TEST(Folder, ASubfolderIsMadeBeneathAndALinkThereIsRefused) {
    Scratch s;
    const Folder in = Folder::open((s.path / "in").string());
    const Folder made = in.sub("new/deeper", true);
    EXPECT_TRUE(fs::is_directory(s.path / "in/new/deeper"));
    EXPECT_EQ(made.path(), (s.path / "in/new/deeper").string());
    try {
        in.sub("linked/x", true);
        FAIL() << "a linked folder was followed";
    } catch (const BadInput& e) {
        // The message names the part that is a link, in/linked, not the whole name asked for.
        EXPECT_EQ(std::string(e.what()),
                  (s.path / "in/linked").string() + ": is a link; nothing inside a folder brim works in is followed");
    }
    EXPECT_FALSE(fs::exists(s.path / "outside/x"));
}

// The refusal of links covers names beneath a folder, not the path given to Folder::open.
TEST(Folder, TheFolderTheUserNamesMayBeALink) {
    Scratch s;
    const Folder through = Folder::open((s.path / "in/linked").string());
    const int fd = through.open_beneath("file", O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

// A rename leaves the descriptor on the same folder, while the old path now leads to outside/. Six
// bytes are "inside"; following the path would give the seven of "outside".
TEST(Folder, AnOpenFolderIsReadThroughItsDescriptorWhenItsPathIsSwapped) {
    Scratch s;
    const Folder sub = Folder::open((s.path / "in/sub").string());
    fs::rename(s.path / "in/sub", s.path / "in/moved");
    fs::create_directory_symlink(s.path / "outside", s.path / "in/sub");
    char text[16] = {};
    const int fd = sub.open_beneath("file", O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::read(fd, text, sizeof text), 6);
    ::close(fd);
    EXPECT_STREQ(text, "inside");
}

}  // namespace
