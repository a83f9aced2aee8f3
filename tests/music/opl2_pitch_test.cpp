/*
 * Plays single MIDI notes through the OPL2 voices and measures the frequency that comes out. Each
 * case records a note into an IMF stream, loads the finished block into a player, renders one
 * second of sound and counts zero crossings. A separate test expects opl2_pitch to throw for a
 * note that is too high.
 */
#include "host/music/opl2_voices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/music/music_player.h"

namespace brim::music {
namespace {

// A bare sine on the carrier: no modulation, no feedback, held at full level.
constexpr Opl2Instrument SINE = {
    {0x21, 0x3F, 0xF0, 0x00, 0x00},
    {0x21, 0x00, 0xF0, 0x00, 0x00},
    0x00,
};

double measured_hz(int midi_note) {
    ImfStream stream;
    Opl2Voices voices(stream);
    voices.reset(0);
    voices.instrument(0, 4, SINE);
    voices.note_on(0, 4, midi_note);
    voices.note_off(600, 4);
    MusicPlayer player;
    EXPECT_TRUE(player.load(stream.block(640, 512)));
    player.start();
    std::vector<int16_t> s;
    player.render(1.0, s);
    // Rising zero crossings over the held part, from 0.1 s to 1.0 s.
    int crossings = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 4411; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing would leave last equal to first and divide by zero; the 0.0 returned instead
    // fails the tolerance of each case.
    if (crossings < 2) return 0.0;
    // N crossings enclose N - 1 whole periods: crossings at samples 5000, 5100 and 5200 give 2
    // periods over 200 samples.
    return (crossings - 1) * static_cast<double>(MusicPlayer::SAMPLE_RATE) / static_cast<double>(last - first);
}

struct PitchCase {
    int midi_note;
    double hz;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << "note " << c.midi_note; }

class Opl2Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Opl2Pitch, NoteSoundsAtItsFrequency) {
    const PitchCase& c = GetParam();
    // The tolerance is relative, 0.3%: 1.32 Hz at 440 Hz, far less than a semitone (about 6%).
    EXPECT_NEAR(measured_hz(c.midi_note), c.hz, c.hz * 0.003);
}

INSTANTIATE_TEST_SUITE_P(Notes, Opl2Pitch,
                         ::testing::Values(PitchCase{45, 110.0}, PitchCase{60, 261.63}, PitchCase{69, 440.0},
                                           PitchCase{74, 587.33}, PitchCase{93, 1760.0}));

TEST(Opl2PitchRange, RefusesNotesAboveTheChip) { EXPECT_THROW((void)opl2_pitch(130), std::out_of_range); }

}  // namespace
}  // namespace brim::music
