/*
 * Checks the generated sample tune as data, before any player's sound is involved. Each test
 * builds the block afresh, and most pass it through imf_commands to get the command bytes, which
 * they then compare with the block's padding, with AdPlug's timing of one pass, or with the
 * registers an OPL2 has.
 */
#include "art/animscene/sample_tune.h"

#include <gtest/gtest.h>

#include "host/music/imf_block.h"
#include "host/imf_format.h"
#include "tests/music/adplug_loop.h"

namespace brim::music {
namespace {

using art::animscene::sample_tune_block;
using art::animscene::sample_tune_loop_ticks;

constexpr std::size_t BLOCK_LENGTH = 3589;

TEST(SampleTune, FillsExactlyTheMusicBlockAndParses) {
    const std::vector<uint8_t> block = sample_tune_block(BLOCK_LENGTH);
    ASSERT_EQ(block.size(), BLOCK_LENGTH);
    const auto commands = imf_commands(block);
    ASSERT_TRUE(commands.has_value());
    // Starts at the first byte past the commands, so everything up to the block's end must be zero
    // padding.
    for (std::size_t i = IMF_HEADER_BYTES + commands->size(); i < block.size(); ++i) {
        ASSERT_EQ(block[i], 0) << "byte " << i << " after the commands";
    }
}

TEST(SampleTune, AdPlugPlaysOnePassOfTheWholeLoop) {
    const std::vector<uint8_t> block = sample_tune_block(BLOCK_LENGTH);
    const auto commands = imf_commands(block);
    ASSERT_TRUE(commands.has_value());
    // Only the header and the commands are handed over, without the padding. The time is compared
    // within a millisecond, the tick count below exactly.
    const auto seconds = testing::adplug_pass_seconds(std::span(block).first(IMF_HEADER_BYTES + commands->size()));
    ASSERT_TRUE(seconds.has_value());
    EXPECT_NEAR(*seconds, static_cast<double>(sample_tune_loop_ticks()) / IMF_TICK_RATE, 1e-3);
    EXPECT_EQ(imf_loop_ticks(*commands), sample_tune_loop_ticks());
}

TEST(SampleTune, SameBytesEveryTime) { EXPECT_EQ(sample_tune_block(BLOCK_LENGTH), sample_tune_block(BLOCK_LENGTH)); }

// Only registers an OPL2 has: a piece that touched the second register set of an OPL3 or
// unused addresses would sound different on the DOS host's real chip.
TEST(SampleTune, WritesOnlyOpl2Registers) {
    const std::vector<uint8_t> block = sample_tune_block(BLOCK_LENGTH);
    const auto commands = imf_commands(block);
    ASSERT_TRUE(commands.has_value());
    // Operator registers use offsets 0x00 to 0x15 without those ending in 6 or 7 modulo 8: 0x35
    // passes, 0x26 and 0x36 do not. Channel registers take the low digits 0 to 8, so 0xA8 passes
    // and 0xA9 does not. 0xBD has to be let through first, since the channel rule would refuse it.
    const auto valid = [](uint8_t reg) {
        const uint8_t op = reg & 0x1F;
        if (reg == 0x01 || reg == 0x08 || reg == 0xBD) return true;
        if ((reg >= 0x20 && reg < 0xA0) || reg >= 0xE0) return op < 0x16 && (op & 7) < 6;
        if (reg >= 0xA0 && reg < 0xD0) return (reg & 0x0F) < 9;
        return false;
    };
    for (std::size_t i = 0; i < commands->size(); i += IMF_COMMAND_BYTES) {
        EXPECT_TRUE(valid((*commands)[i])) << "register 0x" << std::hex << int((*commands)[i]);
    }
}

TEST(SampleTune, DoesNotFitASmallerBlock) { EXPECT_THROW((void)sample_tune_block(200), std::length_error); }

}  // namespace
}  // namespace brim::music
