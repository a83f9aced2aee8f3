// Both hosts play the same music: HOST.COM's sequencer writes into AdPlug's OPL emulator at the
// ticks of the piece's clock, and the sound that comes out is the sound of AdPlug's own IMF player
// (the simulator's music player) for the scene's piece, sample for sample, through the loop into
// the second pass.
//
// The piece's clock runs at 560 ticks a second, as AdPlug's player takes it; a tick that falls
// between two samples falls on the later one, as the player's updates do. The chip starts as the
// player leaves it before the piece (waveform select on). HOST.COM's own reset of a chip that may
// still hold another program's sound, its cap on writes an interrupt and its port timing are
// tested beside this (music_feed_test.cpp): the emulator takes writes one after another a few of
// its samples apart, so a burst of them as long as that reset would move the piece's first notes.
#include <adplug/nemuopl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/imf_sequencer.h"
#include "host/music/imf_block.h"
#include "host/music/music_player.h"
#include "art/animscene/sample_tune.h"

namespace {

constexpr std::size_t SCENE_MUSIC_BLOCK = 3589;
constexpr int SAMPLE_RATE = brim::music::MusicPlayer::SAMPLE_RATE;
constexpr uint32_t TICKS_PER_SECOND = 560;
constexpr uint8_t OPL2_WAVEFORM_SELECT = 0x01;
constexpr uint8_t OPL2_WAVEFORMS_ON = 0x20;

// The first sample at or after tick `tick`.
std::size_t sample_of_tick(uint32_t tick) {
    return static_cast<std::size_t>((uint64_t{tick} * SAMPLE_RATE + TICKS_PER_SECOND - 1) / TICKS_PER_SECOND);
}

void render(CNemuopl& chip, std::size_t samples, std::vector<int16_t>& out) {
    std::vector<short> stereo(2 * samples);
    chip.update(stereo.data(), static_cast<int>(samples));
    for (std::size_t i = 0; i < samples; ++i)
        out.push_back(static_cast<int16_t>(std::clamp(stereo[2 * i] + stereo[2 * i + 1], -32768, 32767)));
}

TEST(SequencerAgainstAdplug, TheScenePieceSoundsTheSameSampleForSample) {
    const std::vector<uint8_t> block = brim::art::animscene::sample_tune_block(SCENE_MUSIC_BLOCK);
    const auto commands = brim::music::imf_commands(block);
    ASSERT_TRUE(commands);
    const uint32_t pass = brim::music::imf_loop_ticks(*commands);
    const uint32_t ticks = (pass * 3 / 2 + 3) / 4 * 4;  // a pass and a half, on a whole sample

    brim::music::MusicPlayer player;
    ASSERT_TRUE(player.load(block));
    player.start();
    std::vector<int16_t> adplug;
    player.render(static_cast<double>(ticks) / TICKS_PER_SECOND, adplug);

    CNemuopl chip(SAMPLE_RATE);
    chip.write(OPL2_WAVEFORM_SELECT, OPL2_WAVEFORMS_ON);
    ImfSequencer sequencer;
    ASSERT_TRUE(imf_sequencer_start(sequencer, commands->data(), static_cast<uint16_t>(commands->size())));
    std::vector<int16_t> host;
    for (uint32_t t = 0; t < ticks; ++t) {
        for (ImfWrite w; imf_sequencer_next(sequencer, w);) chip.write(w.reg, w.value);
        render(chip, sample_of_tick(t + 1) - sample_of_tick(t), host);
        imf_sequencer_advance(sequencer, 1);
    }

    ASSERT_EQ(host.size(), adplug.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < host.size(); ++i)
        if (host[i] != adplug[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at sample " << first << " (tick " << first * TICKS_PER_SECOND / SAMPLE_RATE
                             << ")";
    // Not silence on both sides: the piece sounds.
    EXPECT_GT(*std::max_element(host.begin(), host.end()), 1000);
}

}  // namespace
