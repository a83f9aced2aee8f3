#include "host/music/nuked_opl.h"

#include <adplug/imf.h>
#include <adplug/nemuopl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "art/animscene/sample_tune.h"
#include "host/music/block_file_provider.h"
#include "host/music/imf_block.h"
#include "host/imf_format.h"

namespace brim::music {
namespace {

constexpr int RATE = 44100;

// Extra writes at an update, beside the piece's: the player's chip sees them all. True when it
// wrote.
using Extra = std::function<bool(Copl&, int update)>;

// `seconds` of the piece on `chip`, stereo, the updates on sample boundaries as the music player
// places them.
std::vector<short> play_on(Copl& chip, const std::vector<uint8_t>& block, double seconds, const Extra& extra) {
    const auto commands = imf_commands(block);
    std::vector<uint8_t> file(block.begin(), block.begin() + IMF_HEADER_BYTES + commands->size());
    file.push_back(0);
    CimfPlayer player(&chip);
    EXPECT_TRUE(player.load("piece.imf", BlockFileProvider("piece.imf", file)));
    player.rewind(0);
    std::vector<short> out;
    auto samples = static_cast<std::size_t>(seconds * RATE);
    double until_update = 0.0;
    int updates = 0;
    bool extra_written = false;
    while (samples > 0) {
        while (until_update <= 0.0) {
            player.update();
            if (extra) extra_written |= extra(chip, updates);
            ++updates;
            until_update += RATE / static_cast<double>(player.getrefresh());
        }
        const std::size_t chunk = std::min(samples, static_cast<std::size_t>(std::ceil(until_update)));
        const std::size_t at = out.size();
        out.resize(at + 2 * chunk);
        chip.update(out.data() + at, static_cast<int>(chunk));
        until_update -= static_cast<double>(chunk);
        samples -= chunk;
    }
    EXPECT_EQ(extra_written, static_cast<bool>(extra)) << "the extra writes came within the time";
    return out;
}

struct Playing {
    const char* name;
    double seconds;
    Extra extra;
};

void PrintTo(const Playing& c, std::ostream* os) { *os << c.name; }

class NukedOplSamples : public ::testing::TestWithParam<Playing> {};

// Our chip in place of AdPlug's CNemuopl changes not one sample.
TEST_P(NukedOplSamples, AreAdPlugsOwnChipsToTheBit) {
    const Playing& c = GetParam();
    const std::vector<uint8_t> tune = art::animscene::sample_tune_block(3589);
    CNemuopl theirs(RATE);
    NukedOpl ours(RATE);
    const std::vector<short> expected = play_on(theirs, tune, c.seconds, c.extra);
    const std::vector<short> got = play_on(ours, tune, c.seconds, c.extra);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    bool sound = false;
    for (const short s : got) sound |= s != 0;
    EXPECT_TRUE(sound) << "a silent comparison proves nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, NukedOplSamples,
    ::testing::Values(
        // Past the end of the first pass, so the loop is heard too.
        Playing{"TheSampleTune", 12.0, nullptr},
        // The second bank in OPL3 mode, selected by setchip: a voice there, keyed on and off.
        Playing{"TheSecondBank", 3.0,
                [](Copl& chip, int update) {
                    if (update != 40 && update != 200) return false;
                    chip.setchip(1);
                    chip.write(0x05, 1);  // OPL3 mode
                    chip.write(0x20, 0x01);
                    chip.write(0x40, 0x10);
                    chip.write(0x60, 0xF0);
                    chip.write(0x80, 0x77);
                    chip.write(0x23, 0x01);
                    chip.write(0x43, 0x00);
                    chip.write(0x63, 0xF0);
                    chip.write(0x83, 0x77);
                    chip.write(0xC0, 0x31);
                    chip.write(0xA0, 0x98);
                    chip.write(0xB0, update == 40 ? 0x31 : 0x11);
                    chip.setchip(0);
                    return true;
                }},
        // init() mid-piece starts the chip afresh and selects the first bank, as a player's
        // rewind does.
        Playing{"AnInitMidPiece", 4.0,
                [](Copl& chip, int update) {
                    if (update != 30) return false;
                    chip.setchip(1);
                    chip.init();
                    return true;
                }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brim::music
