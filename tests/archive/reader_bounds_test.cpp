// The bounds each reader of an unpack folder checks itself, at their value and one past, called
// directly rather than trusted to pack's callers: the sides of a PNG, the bytes of a raw block,
// the length of a music piece, a number of a list and the list's own size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "archive/archive_builder.h"
#include "archive/unpacked_layout.h"
#include "tools/archive/block_files.h"
#include "tools/archive/list_file.h"
#include "tools/archive/unpacked_png.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

// A PNG of one colour: a palette PNG, or RGB when `rgb`.
void write_png(const std::string& path, int width, int height, bool rgb) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this helper alone, so after a failed open the calling test still goes
    // on to its reader.
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Four entries of one colour are enough, because every sample written below is 1 and so is a
    // valid index into them.
    std::vector<png_color> colours(4, png_color{1, 2, 3});
    if (!rgb) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    // One row serves for the whole height. A palette pixel takes one byte and an RGB pixel three,
    // so a width of 10 needs 10 or 30 bytes.
    const std::vector<uint8_t> row(static_cast<std::size_t>(width) * (rgb ? 3 : 1), 1);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing the file flushes what stdio still buffers; until then a reader could find the PNG
    // cut short.
    std::fclose(f);
}

struct SideCase {
    const char* name;
    int width, height;
    bool rgb;
    bool taken;
};

class PngSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(PngSides, AreTakenUpToTheLimitAndRefusedPast) {
    const SideCase& c = GetParam();
    testing::ScratchFolder s;
    write_png(s / "p.png", c.width, c.height, c.rgb);
    // Each branch reduces its reader's result to the width, so the lambda has a single return type
    // although the two readers are different functions.
    const auto read = [&] {
        if (c.rgb) return read_rgb_png(s / "p.png").width;
        return read_palette_png(s / "p.png").width;
    };
    if (c.taken) {
        EXPECT_EQ(read(), c.width);
    } else {
        // The message is checked as well as the type, hence try and catch instead of EXPECT_THROW.
        // ADD_FAILURE throws nothing, so a file that is wrongly taken is reported and the test
        // ends normally.
        try {
            read();
            ADD_FAILURE() << "taken";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find("p.png"), std::string::npos) << e.what();
        }
    }
}

// The other side is 1 in each case, so the side under test is the one that meets the limit and the
// images stay small.
INSTANTIATE_TEST_SUITE_P(Edges, PngSides,
                         ::testing::Values(SideCase{"palette_wide_at_the_limit", PNG_SIDE_LIMIT, 1, false, true},
                                           SideCase{"palette_wide_one_past", PNG_SIDE_LIMIT + 1, 1, false, false},
                                           SideCase{"palette_high_at_the_limit", 1, PNG_SIDE_LIMIT, false, true},
                                           SideCase{"palette_high_one_past", 1, PNG_SIDE_LIMIT + 1, false, false},
                                           SideCase{"rgb_wide_at_the_limit", PNG_SIDE_LIMIT, 1, true, true},
                                           SideCase{"rgb_wide_one_past", PNG_SIDE_LIMIT + 1, 1, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A block of the layout's kind, at offset 0, of a length small enough to count by hand.
constexpr ArchiveBlock RAW_BLOCK{"raw_block", 0, 16, BlockFormat::SpriteDirectory, Program::Titlemenu, 0};
// 14 bytes are a 2-byte length and three 4-byte commands, so piece(3) fills the block exactly.
constexpr ArchiveBlock MUSIC_BLOCK{"music_block", 0, 14, BlockFormat::Music, Program::Animscene, 0};

// The block is held by pointer, which is valid for the whole run because both blocks are constants
// at namespace scope.
struct LengthCase {
    const char* name;
    const ArchiveBlock* block;
    const char* file;
    std::vector<uint8_t> bytes;
    const char* refusal;  // a part of the message; nullptr: taken
};

// A piece of `commands` 4-byte commands (the first waits a tick), with `extra` bytes after it.
std::vector<uint8_t> piece(int commands, int extra = 0) {
    // The piece opens with the byte count of its commands, low byte first. The high byte is fixed
    // at 0, so `commands` may be at most 63 (252 bytes). piece(2) starts 08 00 and is 10 bytes
    // long.
    std::vector<uint8_t> b{static_cast<uint8_t>(4 * commands), 0};
    for (int i = 0; i < commands; ++i) b.insert(b.end(), {0x20, 0x01, static_cast<uint8_t>(i == 0), 0});
    // The extra bytes are not added to the count at the front: piece(3, 1) still says 12 but is 15
    // bytes long, one more than the music block.
    b.insert(b.end(), static_cast<std::size_t>(extra), 0);
    return b;
}

class BlockLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BlockLength, IsCheckedByTheReaderItself) {
    const LengthCase& c = GetParam();
    testing::ScratchFolder s;
    testing::write_file(s / c.file, c.bytes);
    // 0xEE occurs in none of the cases' files, so a byte that was written can be told from one
    // left alone.
    std::vector<uint8_t> out(c.block->length, 0xEE);
    if (c.refusal == nullptr) {
        pack_block(*c.block, s / c.file, out, grey_ramp());
        std::vector<uint8_t> want = c.bytes;
        // For piece(2) the last 4 of the 14 bytes must have turned from 0xEE to 0, which shows
        // that the padding is written and not merely assumed.
        want.resize(c.block->length, 0);  // a shorter piece is padded with zeros
        EXPECT_EQ(out, want);
        return;
    }
    try {
        pack_block(*c.block, s / c.file, out, grey_ramp());
        ADD_FAILURE() << "taken";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
    // This runs after the catch, so it holds the reader to finishing its checks before it writes
    // the first byte of `out`.
    EXPECT_EQ(out, std::vector<uint8_t>(c.block->length, 0xEE)) << "a refused file wrote into the block";
}

// A raw block must have exactly its length, so 15 and 17 bytes are both refused for 16. Music has
// an upper bound alone: 10 and 14 bytes are taken, 15 are not.
INSTANTIATE_TEST_SUITE_P(
    Edges, BlockLength,
    ::testing::Values(LengthCase{"raw_one_short", &RAW_BLOCK, "r.bin", std::vector<uint8_t>(15, 7), "holds 15 bytes; raw_block is 16"},
                      LengthCase{"raw_at_its_length", &RAW_BLOCK, "r.bin", std::vector<uint8_t>(16, 7), nullptr},
                      LengthCase{"raw_one_past", &RAW_BLOCK, "r.bin", std::vector<uint8_t>(17, 7),
                                 "holds more than 16 bytes; raw_block is 16"},
                      LengthCase{"music_shorter_than_its_block", &MUSIC_BLOCK, "m.imf", piece(2), nullptr},
                      LengthCase{"music_at_its_block", &MUSIC_BLOCK, "m.imf", piece(3), nullptr},
                      LengthCase{"music_one_past", &MUSIC_BLOCK, "m.imf", piece(3, 1), "is longer than the 14 bytes of music_block"}),
    [](const auto& test) { return std::string(test.param.name); });

struct NumberCase {
    const char* word;
    uint32_t max;
    bool taken;
};

class ListNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ListNumber, IsTakenUpToItsMaximumAndRefusedPast) {
    const NumberCase& c = GetParam();
    // The line carries number 7, which the refusal must repeat as "l.txt:7:". Word 0 is the
    // keyword and word 1, the index passed below, is the number.
    const ListLine line{7, {"frame", c.word}};
    if (c.taken) {
        // Base 0 lets stoul follow the prefix, so "0xFF" and "255" both give 255.
        EXPECT_EQ(list_number("l.txt", line, 1, "an offset", c.max), std::stoul(c.word, nullptr, 0));
        return;
    }
    try {
        list_number("l.txt", line, 1, "an offset", c.max);
        ADD_FAILURE() << c.word << " taken";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("l.txt:7: an offset"), std::string::npos) << e.what();
        // The maximum is expected in decimal even when the word was hexadecimal: 0xFFFFFFFF
        // appears as 4294967295.
        EXPECT_NE(std::string(e.what()).find("is not a number from 0 to " + std::to_string(c.max)), std::string::npos)
            << e.what();
    }
}

// 0x100000000 and 4294967296 are both 2^32, which becomes 0 when cut to 32 bits; the range must
// therefore be checked before narrowing. "-1" must not wrap round to a large number, and "0x" has
// a prefix but no digits.
INSTANTIATE_TEST_SUITE_P(Edges, ListNumber,
                         ::testing::Values(NumberCase{"255", 255, true}, NumberCase{"256", 255, false},
                                           NumberCase{"0xFF", 255, true}, NumberCase{"0x100", 255, false},
                                           NumberCase{"0", 255, true}, NumberCase{"0xFFFFFFFF", 0xFFFFFFFFu, true},
                                           NumberCase{"0x100000000", 0xFFFFFFFFu, false},
                                           NumberCase{"4294967296", 0xFFFFFFFFu, false}, NumberCase{"-1", 255, false},
                                           NumberCase{"0x", 255, false}));

TEST(ListFile, IsReadUpToItsLimitAndRefusedPast) {
    testing::ScratchFolder s;
    constexpr std::size_t LIMIT = 1 << 20;  // the list file's own bound
    // The file is a single comment line, 1048575 '#' characters and a newline, so it reaches the
    // limit yet yields no list lines.
    std::string at_limit(LIMIT, '#');
    at_limit[LIMIT - 1] = '\n';
    testing::write_text(s / "at.txt", at_limit);
    EXPECT_TRUE(read_list_file(s / "at.txt").empty());  // comments only
    // The added byte only starts another comment, so nothing but the size, now 1048577, can be the
    // reason for a refusal.
    testing::write_text(s / "past.txt", at_limit + "#");
    try {
        read_list_file(s / "past.txt");
        ADD_FAILURE() << "taken";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("is longer than 1048576 bytes"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace brim::archive
