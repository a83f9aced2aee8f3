// The sequencer that HOST.COM plays from its timer, against the block format and the simulator's
// reading of it (imf_block.h): every write of a pass, in order, at the tick the waits give, pass
// after pass.
#include "host/imf_sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/music/imf_block.h"
#include "art/animscene/sample_tune.h"
#include "tests/dosmusic/piece_fixtures.h"

namespace {

using dosmusic_test::Command;
using dosmusic_test::due_writes;
using dosmusic_test::piece;
using dosmusic_test::TimedWrite;

constexpr std::size_t SCENE_MUSIC_BLOCK = 3589;

std::vector<uint8_t> sample_tune_commands() {
    const std::vector<uint8_t> block = brim::art::animscene::sample_tune_block(SCENE_MUSIC_BLOCK);
    const auto commands = brim::music::imf_commands(block);
    return commands ? std::vector<uint8_t>(commands->begin(), commands->end()) : std::vector<uint8_t>{};
}

// Every write the sequencer gives up to `last_tick`, taking all that is due at each tick.
std::vector<TimedWrite> played(const std::vector<uint8_t>& commands, uint32_t last_tick) {
    ImfSequencer s;
    std::vector<TimedWrite> out;
    if (!imf_sequencer_start(s, commands.data(), static_cast<uint16_t>(commands.size()))) return out;
    for (uint32_t t = 0; t <= last_tick; ++t) {
        for (ImfWrite w; imf_sequencer_next(s, w);) out.push_back({t, w.reg, w.value});
        imf_sequencer_advance(s, 1);
    }
    return out;
}

struct PieceCase {
    std::string name;
    std::vector<uint8_t> commands;
};

TEST(ImfSequencer, PlaysEveryWriteAtItsTickAndLoops) {
    const std::vector<PieceCase> cases = {
        {"scene piece", sample_tune_commands()},
        // Writes before the first wait, and a last wait that the players replace.
        {"zero waits and an odd last wait", piece({{0x20, 1, 0}, {0x21, 2, 3}, {0x22, 3, 0}, {0x23, 4, 5}, {0x24, 5, 9}})},
        {"last wait zero", piece({{0xA0, 0x44, 2}, {0xB0, 0x32, 2}, {0xB0, 0x12, 0}})},
        {"one wait only", piece({{0x01, 0x20, 0}, {0x40, 0x3F, 7}, {0x60, 0xF0, 0}})},
        {"long waits", piece({{0x43, 0, 0xFFFF}, {0x44, 1, 0x1234}})},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.commands.empty());
        const uint32_t pass = brim::music::imf_loop_ticks(c.commands);
        EXPECT_EQ(imf_pass_ticks(c.commands.data(), static_cast<uint16_t>(c.commands.size())), pass);
        // Two and a half passes: the second must repeat the first exactly one pass later.
        const uint32_t last_tick = 2 * pass + pass / 2;
        std::vector<TimedWrite> expected = due_writes(c.commands, pass, 3);
        std::erase_if(expected, [&](const TimedWrite& w) { return w.tick > last_tick; });
        EXPECT_EQ(played(c.commands, last_tick), expected);
    }
    EXPECT_EQ(brim::music::imf_loop_ticks(sample_tune_commands()), brim::art::animscene::sample_tune_loop_ticks());
}

TEST(ImfSequencer, RefusesBytesThatAreNoPiece) {
    const std::vector<PieceCase> cases = {
        {"nothing", {}},
        {"not whole commands", {0x20, 0x01, 0x00, 0x00, 0x21, 0x01}},
        {"no wait at all", piece({{0x20, 1, 0}, {0x21, 2, 0}})},
        {"only the last command waits", piece({{0x20, 1, 0}, {0x21, 2, 9}})},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imf_pass_ticks(c.commands.data(), static_cast<uint16_t>(c.commands.size())), 0u);
        ImfSequencer s;
        EXPECT_FALSE(imf_sequencer_start(s, c.commands.data(), static_cast<uint16_t>(c.commands.size())));
        ImfWrite w;
        EXPECT_FALSE(imf_sequencer_next(s, w));
        // The simulator's player refuses the same block.
        std::vector<uint8_t> block = {static_cast<uint8_t>(c.commands.size()), static_cast<uint8_t>(c.commands.size() >> 8)};
        block.insert(block.end(), c.commands.begin(), c.commands.end());
        EXPECT_FALSE(brim::music::imf_commands(block).has_value());
    }
}

// HOST.COM takes only a few writes per timer interrupt: a burst comes out late but in order, and
// the writes after it are back on their ticks.
TEST(ImfSequencer, WritesTakenLateStayInOrderAndCatchUp) {
    const std::vector<uint8_t> commands = piece({{0x20, 0, 0}, {0x21, 0, 0}, {0x22, 0, 0}, {0x23, 0, 0}, {0x24, 0, 0},
                                                 {0x25, 0, 0}, {0x26, 0, 0}, {0x27, 0, 0}, {0x28, 0, 0}, {0x29, 0, 20},
                                                 {0xA0, 1, 20}, {0xA1, 2, 20}});
    ImfSequencer s;
    ASSERT_TRUE(imf_sequencer_start(s, commands.data(), static_cast<uint16_t>(commands.size())));
    std::vector<TimedWrite> out;
    for (uint32_t t = 0; t < 64; ++t) {
        ImfWrite w;
        for (int taken = 0; taken < 3 && imf_sequencer_next(s, w); ++taken) out.push_back({t, w.reg, w.value});
        imf_sequencer_advance(s, 1);
    }
    const std::vector<TimedWrite> expected = {
        {0, 0x20, 0}, {0, 0x21, 0}, {0, 0x22, 0}, {1, 0x23, 0}, {1, 0x24, 0}, {1, 0x25, 0}, {2, 0x26, 0},
        {2, 0x27, 0}, {2, 0x28, 0}, {3, 0x29, 0}, {20, 0xA0, 1}, {40, 0xA1, 2}, {60, 0x20, 0}, {60, 0x21, 0},
        {60, 0x22, 0}, {61, 0x23, 0}, {61, 0x24, 0}, {61, 0x25, 0}, {62, 0x26, 0}, {62, 0x27, 0}, {62, 0x28, 0},
        {63, 0x29, 0}};
    EXPECT_EQ(out, expected);
}

// After a long stall the sequencer owes at most IMF_MAX_LAG_TICKS of the piece, not the whole stall.
TEST(ImfSequencer, ALongStallSlowsThePieceInsteadOfRacing) {
    const std::vector<uint8_t> commands = piece({{0x20, 0, 1}, {0x21, 0, 1}});
    ImfSequencer s;
    ASSERT_TRUE(imf_sequencer_start(s, commands.data(), static_cast<uint16_t>(commands.size())));
    for (int i = 0; i < 10; ++i) imf_sequencer_advance(s, 1000);
    int due = 0;
    for (ImfWrite w; imf_sequencer_next(s, w);) ++due;
    EXPECT_EQ(due, IMF_MAX_LAG_TICKS + 1);
}

}  // namespace
