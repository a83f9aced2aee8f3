/*
 * Checks that register writes stamped with ticks become a music block whose pass lasts exactly the
 * asked loop. The timing cases measure a block three ways: by adding up its waits, by asking
 * imf_loop_ticks and by letting AdPlug's player step through it. The plain tests pin down the
 * layout, with commands sorted by tick and zeros behind them, and the exceptions for input that
 * cannot make a piece.
 */
#include "host/music/imf_stream.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/music/imf_block.h"
#include "host/imf_format.h"
#include "tests/music/adplug_loop.h"

namespace brim::music {
namespace {

struct LoopCase {
    const char* name;
    std::vector<uint32_t> ticks;  // one write at each
    uint32_t loop;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class ImfStreamLoop : public ::testing::TestWithParam<LoopCase> {};

// Whatever the spacing of the last writes, AdPlug (which reuses the wait before the last one) and
// a player that reads every wait must both hear a pass of exactly the asked length.
TEST_P(ImfStreamLoop, PassLastsTheLoopForBothKindsOfPlayer) {
    const LoopCase& c = GetParam();
    ImfStream stream;
    for (const uint32_t t : c.ticks) {
        stream.write(t, 0xA0, 0x41);
    }
    const std::vector<uint8_t> block = stream.block(c.loop, 4096);
    const auto commands = imf_commands(block);
    ASSERT_TRUE(commands.has_value());

    uint32_t every_wait = 0;
    for (std::size_t i = 0; i < commands->size(); i += IMF_COMMAND_BYTES) {
        every_wait += (*commands)[i + 2] | (*commands)[i + 3] << 8;
    }
    EXPECT_EQ(every_wait, c.loop);
    EXPECT_EQ(imf_loop_ticks(*commands), c.loop);

    // The zero fill up to 4096 bytes is cut off, so the player gets the length word, the commands
    // and the one footer byte the helper adds.
    const auto seconds = testing::adplug_pass_seconds(std::span(block).first(IMF_HEADER_BYTES + commands->size()));
    ASSERT_TRUE(seconds.has_value());
    EXPECT_NEAR(*seconds, static_cast<double>(c.loop) / IMF_TICK_RATE, 1e-4);
}

// In EvenRest 40 ticks remain after the last write, but the wait before it is 100. With one
// command per write, a player that reuses that wait would take 200 ticks instead of 140.
INSTANTIATE_TEST_SUITE_P(Spacings, ImfStreamLoop,
                         ::testing::Values(LoopCase{"RestEqualsWaitBefore", {0, 100, 200}, 300},
                                           LoopCase{"EvenRest", {0, 100}, 140}, LoopCase{"OddRest", {0, 100}, 141},
                                           LoopCase{"SeveralWritesInLastTick", {0, 50, 50, 50}, 77},
                                           LoopCase{"OneTickOnly", {0, 0, 0}, 560},
                                           LoopCase{"FirstWriteLate", {30, 60}, 200}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ImfStream, KeepsTheOrderOfWritesWithinATick) {
    ImfStream stream;
    stream.write(10, 0xB0, 0x00);
    stream.write(0, 0x01, 0x20);
    stream.write(10, 0xA0, 0x11);
    stream.write(10, 0xB0, 0x31);
    const std::vector<uint8_t> block = stream.block(40, 64);
    // 0x01 at 0 waits 10, then B0, A0, B0 in the order they were made.
    const std::vector<uint8_t> start = {0x01, 0x20, 10, 0, 0xB0, 0x00, 0, 0, 0xA0, 0x11, 0, 0, 0xB0, 0x31};
    // Stops short of the last command's wait, which depends on the loop's rest and not on the
    // order.
    EXPECT_TRUE(std::equal(start.begin(), start.end(), block.begin() + IMF_HEADER_BYTES));
}

TEST(ImfStream, FillsTheBlockWithZeroAfterTheCommands) {
    ImfStream stream;
    stream.write(0, 0x01, 0x20);
    // The same register and value again must still be a command of its own. Waits of 5 and 5 fill
    // the loop of 10, so two commands are enough.
    stream.write(5, 0x01, 0x20);
    const std::vector<uint8_t> block = stream.block(10, 100);
    ASSERT_EQ(block.size(), 100u);
    const std::size_t used = IMF_HEADER_BYTES + (block[0] | block[1] << 8);
    EXPECT_EQ(used, IMF_HEADER_BYTES + 2 * IMF_COMMAND_BYTES);
    for (std::size_t i = used; i < block.size(); ++i) {
        EXPECT_EQ(block[i], 0) << "byte " << i;
    }
}

TEST(ImfStream, RefusesPiecesThatDoNotFitOrOverrunTheLoop) {
    ImfStream stream;
    for (uint32_t t = 0; t < 10; ++t) {
        stream.write(t, 0x01, 0x20);
    }
    // Room for one command per write is too little here: the rest of 91 ticks differs from the
    // waits of 1 before it.
    EXPECT_THROW((void)stream.block(100, IMF_HEADER_BYTES + 10 * IMF_COMMAND_BYTES), std::length_error);
    // The last write is at tick 9, so a loop of 9 ticks would end before it is played.
    EXPECT_THROW((void)stream.block(9, 4096), std::invalid_argument);
    EXPECT_THROW((void)ImfStream().block(100, 4096), std::invalid_argument);
}

}  // namespace
}  // namespace brim::music
