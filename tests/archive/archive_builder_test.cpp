/*
 * Checks the three steps from a block layout to an archive on disk: the layout check, the building
 * of the image in memory, and the writing of the file. The layout check runs over a table of
 * cases, each either good or tied to a part of the expected message. The image tests pass small
 * hand-made layouts and a fill callback, so they need no real artwork. The file tests work on real
 * paths and look at both the bytes and what else is left in the folder.
 */
#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brim::archive {
namespace {

// Format, program and the last field are fixed filler; the tests vary only name, offset and
// length.
constexpr ArchiveBlock block(const char* name, uint32_t offset, uint32_t length) {
    return {name, offset, length, BlockFormat::Palette, Program::Titlemenu, 0};
}

struct LayoutCase {
    const char* name;
    std::vector<ArchiveBlock> layout;
    const char* error;  // nullptr: the layout is good; else a part of the message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CheckLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CheckLayout, AcceptsTouchingBlocksAndNamesOverlapsAndEmptyOnes) {
    const LayoutCase& c = GetParam();
    if (c.error == nullptr) {
        EXPECT_NO_THROW(check_layout(c.layout));
        return;
    }
    // EXPECT_THROW would check the type alone; catching the error by hand lets the message be
    // searched as well.
    try {
        check_layout(c.layout);
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// Block ends are exclusive: a block at 0 of length 10 touches one at 10, while one at 9 shares
// byte 9 with it. Messages print the exclusive end in hex, so 100 + 10 appears as 0x6E. In two of
// the bad layouts an unrelated block is listed between the clashing pair, so comparing neighbours
// in list order would miss the overlap.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CheckLayout,
    ::testing::Values(
        LayoutCase{"Touching", {block("a", 0, 10), block("b", 10, 5)}, nullptr},
        LayoutCase{
            "OneByteOverlap", {block("a", 0, 10), block("b", 9, 5)}, "blocks a (0x0..0xA) and b (0x9..0xE) overlap"},
        LayoutCase{"OutOfOrder",
                   {block("late", 100, 10), block("early", 0, 10), block("inside", 104, 2)},
                   "blocks late (0x64..0x6E) and inside (0x68..0x6A) overlap"},
        LayoutCase{"OneInsideAnother", {block("outer", 0, 100), block("x", 200, 1), block("inner", 40, 10)}, "outer"},
        LayoutCase{"Empty", {block("a", 0, 10), block("nothing", 20, 0)}, "block nothing (0x14..0x14) is empty"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The size is the highest block end, 20 + 4 = 24, although that block is listed first. Each block
// is filled with its name's first letter, which shows that the callback got the right span.
TEST(BuildArchiveImage, EndsAtTheLastBlockAndIsZeroWhereNoBlockLies) {
    const ArchiveBlock layout[] = {block("second", 20, 4), block("first", 2, 3)};
    const std::vector<uint8_t> image = build_archive_image(layout, [](const ArchiveBlock& b, std::span<uint8_t> out) {
        EXPECT_EQ(out.size(), b.length);
        for (uint8_t& v : out) v = static_cast<uint8_t>(b.name[0]);
    });
    std::vector<uint8_t> expected(24, 0);
    expected[2] = expected[3] = expected[4] = 'f';
    expected[20] = expected[21] = expected[22] = expected[23] = 's';
    EXPECT_EQ(image, expected);
}

TEST(BuildArchiveImage, RefusesAnOverlappingLayoutBeforeFillingAnything) {
    const ArchiveBlock layout[] = {block("a", 0, 10), block("b", 5, 10)};
    int fills = 0;
    // The callback only counts its calls, so a count of zero proves that the layout was refused
    // first.
    EXPECT_THROW((void)build_archive_image(layout, [&](const ArchiveBlock&, std::span<uint8_t>) { ++fills; }),
                 ArchiveError);
    EXPECT_EQ(fills, 0);
}

TEST(WriteArchiveFile, WritesTheBytesAndLeavesNoTemporaryFile) {
    const auto dir = std::filesystem::temp_directory_path() / "brim_write_archive_test";
    // Leftovers of an aborted run would upset the count of folder entries below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::vector<uint8_t> bytes = {1, 2, 3, 0, 255};
    write_archive_file((dir / "a.dat").string(), bytes);
    std::ifstream f(dir / "a.dat", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
    // iterators read raw bytes and skip no whitespace.
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, bytes);
    // One entry is a.dat itself; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

TEST(WriteArchiveFile, NamesThePathItCannotWrite) {
    try {
        write_archive_file("/nonexistent-dir/a.dat", std::vector<uint8_t>{1});
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        // rfind with position 0 can match only at the start, so the message must begin with the
        // path.
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent-dir/a.dat: ", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace brim::archive
