/*
 * Turns notes and instrument settings into timed OPL2 register writes, which go to the ImfStream
 * in call order. Since the stream keeps that order within a tick, a reset must come before the
 * instruments of the same tick. The only state kept here is each channel's last block and high
 * F-number bits, which note_on stores and note_off reuses.
 */
#include "host/music/opl2_voices.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace brim::music {

namespace {

// The modulator's register offset for each channel; its carrier is 3 further.
constexpr std::array<uint8_t, 9> MODULATOR_OFFSET = {0, 1, 2, 8, 9, 10, 16, 17, 18};
constexpr double CHIP_SAMPLE_RATE = 49716.0;
constexpr uint8_t KEY_ON = 0x20;

void check_channel(int channel) {
    if (channel < 0 || channel > 8) {
        throw std::out_of_range("music: OPL2 channel " + std::to_string(channel));
    }
}

}  // namespace

// Tries blocks from 0 up and takes the first whose rounded F-number fits in 10 bits. Note 69 gives
// 1160 in block 3, which is too big, and 580 in block 4, so the result is {580, 4}. Note 114 is
// the highest that fits; from 115 on even block 7 overflows and the call throws.
Opl2Pitch opl2_pitch(int midi_note) {
    const double hz = 440.0 * std::pow(2.0, (midi_note - 69) / 12.0);
    // The lowest block that holds the note gives the finest F-number.
    for (uint8_t block = 0; block < 8; ++block) {
        const long fnum = std::lround(hz * static_cast<double>(1 << (20 - block)) / CHIP_SAMPLE_RATE);
        if (fnum < 1024) {
            return {static_cast<uint16_t>(fnum), block};
        }
    }
    throw std::out_of_range("music: note " + std::to_string(midi_note) + " is above the OPL2's range");
}

void Opl2Voices::reset(uint32_t tick) {
    stream_.write(tick, 0x01, 0x20);
    stream_.write(tick, 0x08, 0x00);
    stream_.write(tick, 0xBD, 0x00);
}

// Channel 3 has its modulator at offset 8 and its carrier at 11, so their first registers are 0x28
// and 0x2B.
void Opl2Voices::instrument(uint32_t tick, int channel, const Opl2Instrument& ins) {
    check_channel(channel);
    const uint8_t m = MODULATOR_OFFSET[channel];
    const uint8_t c = static_cast<uint8_t>(m + 3);
    const auto op = [&](uint8_t offset, const Opl2Operator& o) {
        stream_.write(tick, static_cast<uint8_t>(0x20 + offset), o.character);
        stream_.write(tick, static_cast<uint8_t>(0x40 + offset), o.level);
        stream_.write(tick, static_cast<uint8_t>(0x60 + offset), o.attack_decay);
        stream_.write(tick, static_cast<uint8_t>(0x80 + offset), o.sustain_release);
        stream_.write(tick, static_cast<uint8_t>(0xE0 + offset), o.waveform);
    };
    op(m, ins.modulator);
    op(c, ins.carrier);
    stream_.write(tick, static_cast<uint8_t>(0xC0 + channel), ins.feedback_connection);
}

void Opl2Voices::note_on(uint32_t tick, int channel, int midi_note) {
    check_channel(channel);
    const Opl2Pitch p = opl2_pitch(midi_note);
    const auto ch = static_cast<uint8_t>(channel);
    // Stored without KEY_ON, so that note_off can clear the key bit and leave the pitch alone
    // while the note releases. For note 69 this is 4 << 2 | 580 >> 8 = 0x12, and the key-on write
    // below sends 0x32.
    key_register_[ch] = static_cast<uint8_t>(p.block << 2 | p.fnum >> 8);
    stream_.write(tick, static_cast<uint8_t>(0xA0 + ch), static_cast<uint8_t>(p.fnum & 0xFF));
    stream_.write(tick, static_cast<uint8_t>(0xB0 + ch), static_cast<uint8_t>(key_register_[ch] | KEY_ON));
}

void Opl2Voices::note_off(uint32_t tick, int channel) {
    check_channel(channel);
    const auto ch = static_cast<uint8_t>(channel);
    stream_.write(tick, static_cast<uint8_t>(0xB0 + ch), key_register_[ch]);
}

}  // namespace brim::music
