/*
 * Runs MusicPlayer through load, start, render and stop, and judges it by the samples it appends
 * at 44100 per second. The first tests check loudness, silence and restart on the sample tune; the
 * table of slices then checks that sample counts add up however the time is cut. Two more tables
 * feed it raw blocks: those it must refuse, and those that imf_commands takes and it must
 * therefore take too. Both tables share BadBlock and the block built once in TUNE.
 */
#include "host/music/music_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/music/imf_block.h"
#include "host/music/imf_stream.h"
#include "art/animscene/sample_tune.h"

namespace brim::music {
namespace {

using art::animscene::sample_tune_block;

constexpr std::size_t BLOCK_LENGTH = 3589;

// Summed in double because one squared sample can reach 2^30, so an int would overflow within a
// few samples. Zero comes out only when every sample is zero, or when there are none, which is why
// callers check the size separately. For {3, -4} it gives sqrt(25 / 2), about 3.54.
double rms(std::span<const int16_t> s) {
    double sum = 0.0;
    for (const int16_t v : s) {
        sum += static_cast<double>(v) * v;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Each call starts an empty vector, so the size is that of this call alone, while the player keeps
// its place in the piece from one call to the next.
std::vector<int16_t> render_seconds(MusicPlayer& player, double seconds) {
    std::vector<int16_t> out;
    player.render(seconds, out);
    return out;
}

TEST(MusicPlayer, PlaysTheSampleTuneAudibly) {
    MusicPlayer player;
    ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
    player.start();
    // Every second of the first pass and of the start of the second is music, not a gap.
    for (int second = 0; second < 11; ++second) {
        // Measured second by second, so that a silent second cannot hide in the average of the
        // loud ones around it.
        const std::vector<int16_t> s = render_seconds(player, 1.0);
        ASSERT_EQ(s.size(), 44100u);
        EXPECT_GT(rms(s), 800.0) << "second " << second;
    }
}

TEST(MusicPlayer, IsSilentUntilStartedAndAfterStop) {
    MusicPlayer player;
    ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
    const std::vector<int16_t> before = render_seconds(player, 0.5);
    EXPECT_EQ(before.size(), 22050u);
    EXPECT_EQ(rms(before), 0.0);

    player.start();
    EXPECT_GT(rms(render_seconds(player, 0.5)), 0.0);
    player.stop();
    const std::vector<int16_t> after = render_seconds(player, 0.5);
    EXPECT_EQ(after.size(), 22050u);
    EXPECT_EQ(rms(after), 0.0);
}

// The extra 2.3 s leave the player well inside the piece. The comparison is exact, so a second
// start without a new load must bring back the sound state and the timing as well as the position.
TEST(MusicPlayer, StartPlaysFromTheBeginningAgain) {
    MusicPlayer player;
    ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
    player.start();
    const std::vector<int16_t> first = render_seconds(player, 1.0);
    (void)render_seconds(player, 2.3);
    player.start();
    EXPECT_EQ(render_seconds(player, 1.0), first);
}

struct Slicing {
    const char* name;
    double slice;
    int slices;
    std::size_t samples;  // 44100 per second of the total
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Slicing& c, std::ostream* os) { *os << c.name; }

class MusicPlayerTime : public ::testing::TestWithParam<Slicing> {};

// A host renders one video frame's worth at a time; the sound must neither run ahead nor fall
// behind the pictures however the time is cut.
TEST_P(MusicPlayerTime, ManySmallSlicesGiveTheSamplesOfTheirSum) {
    const Slicing& c = GetParam();
    for (const bool play : {true, false}) {
        MusicPlayer player;
        ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
        if (play) {
            player.start();
        }
        // One vector takes all slices: render appends, so its final size is the total over the
        // calls.
        std::vector<int16_t> out;
        for (int i = 0; i < c.slices; ++i) {
            player.render(c.slice, out);
        }
        EXPECT_EQ(out.size(), c.samples) << (play ? "playing" : "stopped");
    }
}

// Slices of 1/70 s are 630 samples each, so 7000 of them make 4410000. The harder cases are no
// whole number of samples: 0.001 s is 44.1, and dropping the fraction each time would give 132000
// instead of 132300; a third of a sample would never give any. The player has to carry the
// remainder over between calls.
INSTANTIATE_TEST_SUITE_P(Slices, MusicPlayerTime,
                         ::testing::Values(Slicing{"VideoFrames70Hz", 1.0 / 70.0, 7000, 4410000},
                                           Slicing{"VideoFrames60Hz", 1.0 / 60.0, 600, 441000},
                                           Slicing{"OneSampleEach", 1.0 / 44100.0, 44100, 44100},
                                           Slicing{"ThirdsOfASample", 1.0 / 132300.0, 3000, 1000},
                                           Slicing{"Milliseconds", 0.001, 3000, 132300},
                                           Slicing{"OddLengths", 0.37, 10, 163170}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MusicPlayer, RenderOfNoTimeAddsNothing) {
    MusicPlayer player;
    ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
    player.start();
    std::vector<int16_t> out;
    player.render(0.0, out);
    player.render(-1.0, out);
    // NaN compares false with everything, so a test for seconds <= 0 alone does not catch it.
    player.render(std::nan(""), out);
    EXPECT_TRUE(out.empty());
}

// Puts a new length, low byte first, into a copy, so the caller's block stays as it was. The block
// needs at least two bytes. 3588 is 0x0E04 and is stored as 0x04, 0x0E.
std::vector<uint8_t> with_length_word(std::vector<uint8_t> block, uint16_t length) {
    block[0] = static_cast<uint8_t>(length);
    block[1] = static_cast<uint8_t>(length >> 8);
    return block;
}

struct BadBlock {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadBlock& c, std::ostream* os) { *os << c.name; }

class MusicPlayerRefuses : public ::testing::TestWithParam<BadBlock> {};

// A good piece is playing before the bad load, so the refusal must also drop that piece. A later
// start then does nothing, yet render still delivers the full 4410 samples, all zero, so the time
// keeps running.
TEST_P(MusicPlayerRefuses, ABlockThatIsNoPiece) {
    MusicPlayer player;
    ASSERT_TRUE(player.load(sample_tune_block(BLOCK_LENGTH)));
    player.start();
    EXPECT_FALSE(player.load(GetParam().bytes));
    EXPECT_FALSE(player.loaded());
    EXPECT_FALSE(player.playing());
    player.start();
    EXPECT_FALSE(player.playing());
    const std::vector<int16_t> s = render_seconds(player, 0.1);
    EXPECT_EQ(s.size(), 4410u);
    EXPECT_EQ(rms(s), 0.0);
}

const std::vector<uint8_t> TUNE = sample_tune_block(BLOCK_LENGTH);

// A length of 6 is no multiple of the 4 bytes of a command. 3588 is one, but with the 2 length
// bytes it needs 3590, one more than the block has. In NoWaitAnywhere the last two bytes of both
// commands, their delay, are zero, so a pass would take no time.
INSTANTIATE_TEST_SUITE_P(Corrupt, MusicPlayerRefuses,
                         ::testing::Values(BadBlock{"Empty", {}}, BadBlock{"OneByte", {0x04}},
                                           BadBlock{"LengthOnly", {0x04, 0x00}},
                                           BadBlock{"ZeroLength", with_length_word(TUNE, 0)},
                                           BadBlock{"LengthNotWholeCommands", with_length_word(TUNE, 6)},
                                           BadBlock{"LengthPastTheBlock", with_length_word(TUNE, 3588)},
                                           BadBlock{"LengthFarPastTheBlock", with_length_word(TUNE, 0xFFFC)},
                                           BadBlock{"NoWaitAnywhere", {0x08, 0x00, 0x01, 0x20, 0, 0, 0xB0, 0x31, 0, 0}},
                                           BadBlock{"AllZero", std::vector<uint8_t>(BLOCK_LENGTH, 0)}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A host that plays nothing answers a music load with imf_commands alone, so AdPlug must take every
// block that it takes, at its edges too.
std::vector<uint8_t> piece_of(std::size_t commands, std::size_t tail) {
    std::vector<uint8_t> b(2 + 4 * commands + tail, 0);
    b[0] = static_cast<uint8_t>(4 * commands);
    // The product is taken before the shift, so this is the high byte. The length must fit 16
    // bits, which allows at most 0x3FFF commands.
    b[1] = static_cast<uint8_t>(4 * commands >> 8);
    for (std::size_t i = 0; i < commands; ++i) {
        b[2 + 4 * i] = 0x20;
        b[2 + 4 * i + 1] = static_cast<uint8_t>(i);
        b[2 + 4 * i + 2] = 1;  // every command waits a tick
    }
    return b;
}

class AdPlugTakes : public ::testing::TestWithParam<BadBlock> {};

// The assertion comes first so that a case which imf_commands itself refuses fails here instead of
// passing for nothing.
TEST_P(AdPlugTakes, EveryBlockThatTheCommandCheckTakes) {
    ASSERT_TRUE(imf_commands(GetParam().bytes).has_value());
    MusicPlayer player;
    EXPECT_TRUE(player.load(GetParam().bytes));
}

// OnlyTheFirstWaits ends on a command without delay: one wait anywhere is enough. The last case
// fills 2 + 12 + 65521 = 65535 bytes, of which only 12 are commands.
INSTANTIATE_TEST_SUITE_P(Pieces, AdPlugTakes,
                         ::testing::Values(BadBlock{"TheSampleTune", TUNE}, BadBlock{"TwoCommands", piece_of(2, 0)},
                                           BadBlock{"TwoCommandsAndATail", piece_of(2, 100)},
                                           BadBlock{"OnlyTheFirstWaits",
                                                    {0x08, 0x00, 0x20, 0x01, 0x05, 0x00, 0xB0, 0x31, 0x00, 0x00}},
                                           BadBlock{"TheLongestLengthWord", piece_of(0xFFFC / 4, 0)},
                                           BadBlock{"ASegmentWithAShortPiece", piece_of(3, 0xFFFF - 14)}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brim::music
