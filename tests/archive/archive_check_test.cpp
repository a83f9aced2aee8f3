// The archive check: the sample archive holds; random bytes, a cut file and single changes to the
// sample give the findings a reader would trip on, each limit at its value and one past it.
#include "archive/archive_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "archive/blocks_past_end.h"
#include "tests/archive/archive_test_support.h"

namespace brim::archive {
namespace {

// Returned by reference, so a test that cuts or alters bytes first makes a vector of its own; the
// sample stays the same for the tests that follow.
const std::vector<uint8_t>& sample() { return testing::sample_archive_image(); }

// Keeps the order of the verdicts, so comparing the result with a written list checks the order of
// the failing blocks as well as their names.
std::vector<std::string> failing_blocks(const std::vector<BlockVerdict>& verdicts) {
    std::vector<std::string> names;
    for (const BlockVerdict& v : verdicts)
        if (!v.holds()) names.emplace_back(v.block->name);
    return names;
}

TEST(ArchiveCheck, TheSampleArchiveHoldsForEachProgramAndBoth) {
    // The empty optional asks for the blocks of both programs together, the other two values for
    // one program's blocks.
    for (const std::optional<Program> program : {std::optional<Program>{}, std::optional{Program::Titlemenu},
                                                 std::optional{Program::Animscene}}) {
        const auto verdicts = check_archive(sample(), program);
        // An empty verdict list would satisfy both expectations below, so the count is compared
        // first.
        EXPECT_EQ(verdicts.size(), blocks_read(program));
        EXPECT_EQ(failing_blocks(verdicts), std::vector<std::string>{});
        EXPECT_TRUE(archive_findings(verdicts).empty());
    }
}

TEST(ArchiveCheck, RandomBytesOfTheSamplesSizeFailEveryReaderWithAShape) {
    // The seed is fixed and the C++ standard lays down the output of std::mt19937, so the same
    // eight blocks fail on every run. Blocks without a shape, such as menu_palette, hold whatever
    // their bytes are and so are not in the list.
    std::mt19937 random(20270105);
    std::vector<uint8_t> bytes(sample().size());
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    EXPECT_EQ(failing_blocks(check_archive(bytes)),
              (std::vector<std::string>{"scene_music", "menu_sprite_directory", "scene_sprite_directory", "info_image_2",
                                        "info_image_1", "button_image_2", "button_image_0", "button_image_1"}));
}

TEST(ArchiveCheck, AFileCutAt3MBFailsExactlyTheBlocksPastItsEnd) {
    constexpr uint32_t CUT = 3000000;
    const std::vector<uint8_t> cut(sample().begin(), sample().begin() + CUT);
    const auto verdicts = check_archive(cut);
    std::vector<std::string> expected;
    // A block that ends exactly at the cut is still whole, hence the strict comparison.
    // menu_sprite_pixels starts at 3108684, beyond 3000000, and so is expected to fail.
    for (const ArchiveBlock& b : archive_blocks())
        if (b.end() > CUT) expected.emplace_back(b.name);
    EXPECT_EQ(failing_blocks(verdicts), expected);
    // Pins the count, so that the loop above and the check cannot agree merely by both finding
    // nothing.
    EXPECT_EQ(expected.size(), 6u);
    // The bytes before the cut are unchanged, so the cut must be the one cause of failure: the
    // flag and the failure go together in both directions.
    for (const BlockVerdict& v : verdicts) EXPECT_EQ(v.past_end, !v.holds()) << v.block->name;
    EXPECT_EQ(archive_findings(verdicts).front(),
              "menu_sprite_pixels (14336 bytes at 0x2F6F4C): lies past the end of the file (3000000 bytes)");
}

TEST(ArchiveCheck, AFileEndingInsideABlockSaysHowFarIn) {
    const ArchiveBlock& palette = *find_block(archive_blocks(), "menu_palette");
    // None of the 768-byte palette, its first byte, all but its last byte, and the whole of it. At
    // 768 the file ends just where the palette does, and the block holds.
    for (const uint32_t into : {0u, 1u, 767u, 768u}) {
        const std::vector<uint8_t> cut(sample().begin(), sample().begin() + palette.offset + into);
        const auto verdicts = check_archive(cut, Program::Titlemenu);
        // Blocks are matched by address, which relies on find_block and the verdicts pointing at
        // the same catalogue entries.
        const auto found = std::find_if(verdicts.begin(), verdicts.end(), [&](const BlockVerdict& v) { return v.block == &palette; });
        ASSERT_NE(found, verdicts.end());
        if (into == 768) {
            EXPECT_TRUE(found->holds()) << found->problem;
        } else if (into == 0) {
            EXPECT_EQ(found->problem, "lies past the end of the file (" + std::to_string(palette.offset) + " bytes)");
        } else {
            EXPECT_EQ(found->problem, "the file ends " + std::to_string(into) + " bytes into it");
        }
    }
}

TEST(ArchiveCheck, AFileThatEndsBeforeEveryBlockIsSaidInOneLine) {
    // Six bytes, fewer than the offset of any block, so a finding per block would only repeat
    // itself.
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', '\n'};
    // Compares the whole vector, so a second line beside the summary would fail the test.
    EXPECT_EQ(archive_findings(check_archive(text, Program::Titlemenu)),
              std::vector<std::string>{"not an archive of these programs: it ends before every one of the 29 blocks "
                                       "titlemenu reads"});
    EXPECT_EQ(archive_findings(check_archive(text)).front(),
              "not an archive of these programs: it ends before every one of the 33 blocks the programs read");
}

// Bytes written over the sample at a place inside a block, and what the check then says of it.
struct Mutation {
    // Also becomes the test's name through the lambda at the end of the suite, so it must be
    // unique and made of letters, digits and underscores.
    const char* name;
    // Looked up with find_block, whose result is dereferenced untested: the name must be in the
    // catalogue.
    const char* block;
    // Counted from the start of the block, not of the file.
    uint32_t at;
    // Overwrites without inserting, so later bytes and blocks keep their places.
    std::vector<uint8_t> bytes;
    const char* problem;  // a part of the block's problem; "" when it still holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Mutation's namespace;
// without it a failure prints the struct as raw bytes.
void PrintTo(const Mutation& m, std::ostream* os) { *os << m.name; }

// Low byte first: 3588 is 0x0E04 and gives 04 0E.
std::vector<uint8_t> le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
std::vector<uint8_t> header(uint16_t width, uint16_t height) {
    std::vector<uint8_t> h = le16(width);
    const auto rows = le16(height);
    h.insert(h.end(), rows.begin(), rows.end());
    return h;
}
// A SpriteEntry: pixel_offset, offset_x, offset_y, width, height.
std::vector<uint8_t> entry(uint16_t start, uint8_t width, uint8_t height) {
    // Gives 6 of the record's 8 bytes; the last two keep the sample's values.
    std::vector<uint8_t> e = le16(start);
    e.insert(e.end(), {0, 0, width, height});
    return e;
}

class ArchiveCheckMutation : public ::testing::TestWithParam<Mutation> {};

TEST_P(ArchiveCheckMutation, FindsWhatTheReaderWouldTripOn) {
    const Mutation& m = GetParam();
    const ArchiveBlock& b = *find_block(archive_blocks(), m.block);
    std::vector<uint8_t> bytes = sample();
    std::copy(m.bytes.begin(), m.bytes.end(), bytes.begin() + b.offset + m.at);
    const auto verdicts = check_archive(bytes);
    // The change must show in its own block and leave the others holding. The empty problem needs
    // a branch of its own, because searching for an empty string succeeds in any text.
    for (const BlockVerdict& v : verdicts) {
        if (v.block != &b) {
            EXPECT_TRUE(v.holds()) << v.block->name << ": " << v.problem;
        } else if (std::string(m.problem).empty()) {
            EXPECT_TRUE(v.holds()) << v.problem;
        } else {
            EXPECT_NE(v.problem.find(m.problem), std::string::npos) << v.problem;
        }
    }
}

// Limits come in pairs, one case at the value and one past it. A 10 x 10 entry takes 100 bytes:
// from 14236 it ends at 14336, the block's size, and from 14237 one byte beyond. A button of 80 x
// 30 needs 2400 + 4 = 2404 bytes, its whole block. At y 40, 160 rows reach 200 and 161 do not fit.
// Music of 3584 bytes fits with its length word, 3588 does not. The 332-wide image has 107 rows,
// 35524 bytes, fewer than the 35752 of the 328 x 109 that holds, so width alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveCheckMutation,
    ::testing::Values(
        Mutation{"menu_entry_ending_at_its_block_end", "menu_sprite_directory", 0, entry(14336 - 100, 10, 10), ""},
        Mutation{"menu_entry_one_past", "menu_sprite_directory", 0, entry(14336 - 99, 10, 10),
                 "1 of its 39 entries reach past their pixel block of 14336 bytes (the first: entry 0, 10 x 10 pixels "
                 "from byte 14237)"},
        Mutation{"last_menu_entry_one_past", "menu_sprite_directory", 38 * 8, entry(14336 - 99, 10, 10), "entry 38,"},
        Mutation{"scene_entry_ending_at_its_block_end", "scene_sprite_directory", 0, entry(37967 - 100, 10, 10), ""},
        Mutation{"scene_entry_one_past", "scene_sprite_directory", 0, entry(37967 - 99, 10, 10), "of 37967 bytes"},
        Mutation{"empty_entry_pointing_anywhere", "menu_sprite_directory", 0, entry(65535, 0, 10), ""},
        Mutation{"button_reaching_the_page_edge", "button_image_2", 0, header(96, 24), ""},
        Mutation{"button_one_column_group_past_the_page", "button_image_2", 0, header(100, 24),
                 "drawn at (230, 145) it would reach past the screen's 328 x 200"},
        Mutation{"button_filling_its_block", "button_image_0", 0, header(80, 30), ""},
        Mutation{"button_one_row_more_than_its_block", "button_image_0", 0, header(80, 31),
                 "2484 bytes with the header, more than the block's 2404"},
        Mutation{"width_not_a_multiple_of_4", "button_image_1", 0, header(81, 30), "the width must be a multiple of 4"},
        Mutation{"width_0", "button_image_1", 0, header(0, 30), "the width is 0"},
        Mutation{"height_0", "info_image_1", 0, header(320, 0), "the height must be 1 to 255"},
        Mutation{"height_256", "info_image_1", 0, header(4, 256), "the height must be 1 to 255"},
        Mutation{"info_image_to_the_page_bottom", "info_image_1", 0, header(4, 160), ""},
        Mutation{"info_image_one_row_past_the_page", "info_image_1", 0, header(4, 161), "drawn at (0, 40)"},
        Mutation{"info_image_as_wide_as_the_page", "info_image_2", 0, header(328, 109), ""},
        Mutation{"info_image_wider_than_the_page", "info_image_2", 0, header(332, 107), "reach past the screen"},
        Mutation{"music_of_no_commands", "scene_music", 0, le16(0), "not a piece the player takes: its length word is 0"},
        Mutation{"music_of_part_of_a_command", "scene_music", 0, le16(3), "not a whole number of 4-byte commands"},
        Mutation{"music_as_long_as_its_block", "scene_music", 0, le16(3584), ""},
        Mutation{"music_longer_than_its_block", "scene_music", 0, le16(3588), "more commands than the block holds"},
        Mutation{"music_of_one_command", "scene_music", 0, le16(4), "no command before the last waits"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace brim::archive
