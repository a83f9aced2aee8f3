// Notes and instruments on the nine melodic channels of an OPL2, written into an ImfStream.
#pragma once

#include <array>
#include <cstdint>

#include "host/music/imf_stream.h"

namespace brim::music {

// One operator's registers: 0x20 (tremolo, vibrato, sustain, key scaling, multiple), 0x40 (key
// scale level, attenuation), 0x60 (attack, decay), 0x80 (sustain level, release), 0xE0 (waveform).
struct Opl2Operator {
    uint8_t character;
    uint8_t level;
    uint8_t attack_decay;
    uint8_t sustain_release;
    uint8_t waveform;
};

struct Opl2Instrument {
    Opl2Operator modulator;
    Opl2Operator carrier;
    uint8_t feedback_connection;  // register 0xC0
};

// F-number and block of a MIDI note (69 = A 440 Hz) on a chip clocked at 49716 Hz.
struct Opl2Pitch {
    uint16_t fnum;
    uint8_t block;
};
Opl2Pitch opl2_pitch(int midi_note);

class Opl2Voices {
public:
    explicit Opl2Voices(ImfStream& stream) : stream_(stream) {}

    // Melodic mode, waveforms enabled, no rhythm section.
    void reset(uint32_t tick);
    void instrument(uint32_t tick, int channel, const Opl2Instrument& instrument);
    void note_on(uint32_t tick, int channel, int midi_note);
    // A channel must be keyed off before it is keyed on again, or the chip does not restart the note.
    void note_off(uint32_t tick, int channel);

private:
    ImfStream& stream_;
    std::array<uint8_t, 9> key_register_{};  // the 0xB0 value of each channel's last note
};

}  // namespace brim::music
