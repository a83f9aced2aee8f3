// What brim and the web page say of an archive too short for the programs: one count, for both
// programs or for the one about to run.
#include "archive/blocks_past_end.h"

#include <gtest/gtest.h>

namespace brim::archive {
namespace {

struct Case {
    uint64_t size;
    std::optional<Program> program;
    std::size_t missing;
};

// Every block's end is the first size that holds it: the scene's last block ends at 0x2D6A43, the
// menu's first at 0x2617BE.
TEST(BlocksPastEnd, CountsTheBlocksOfTheProgramThatEndPastTheFile) {
    const Case cases[] = {
        {0, {}, 33},
        {0, Program::Animscene, 4},
        {0, Program::Titlemenu, 29},
        {0x2617BD, Program::Titlemenu, 29},
        {0x2617BE, Program::Titlemenu, 28},
        {0x2D6A42, Program::Animscene, 1},
        {0x2D6A43, Program::Animscene, 0},
        {3'000'000, Program::Animscene, 0},
        {3'000'000, Program::Titlemenu, 6},
        {0x61D942, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blocks_past_end_count(c.size, c.program), c.missing) << c.size;
    }
    EXPECT_EQ(blocks_read(), 33u);
    EXPECT_EQ(blocks_read(Program::Animscene) + blocks_read(Program::Titlemenu), blocks_read());
}

TEST(BlocksPastEnd, SaysItInOneLineNamingTheFileAndWhoReadsTheBlocks) {
    EXPECT_EQ(blocks_past_end("a.dat", 1000), "a.dat: 1000 bytes: 33 blocks the programs read lie past its end");
    EXPECT_EQ(blocks_past_end("a.dat", 0x2D6A42, Program::Animscene),
              "a.dat: 2976322 bytes: 1 block animscene reads lies past its end");
    EXPECT_EQ(blocks_past_end("a.dat", 0x61D941), "a.dat: 6412609 bytes: 1 block the programs read lies past its end");
    EXPECT_EQ(blocks_past_end("a.dat", 3'000'000, Program::Titlemenu),
              "a.dat: 3000000 bytes: 6 blocks titlemenu reads lie past its end");
    EXPECT_EQ(blocks_past_end("a.dat", 0x61D942), "");
}

}  // namespace
}  // namespace brim::archive
