// Writing the OPL2 at the AdLib ports. The chip needs time after each part of a write before it
// takes the next: 3.3 us after the index, 23 us after the data. Reads of the index port (status)
// give that time on every PC, as each costs about a microsecond on the ISA bus whatever the CPU.
//
// `Ports` is anything with in8(port) and out8(port, value): the machine's ports in HOST.COM, a
// recording fake in the native tests.
#pragma once

#include <stdint.h>

#include "host/imf_sequencer.h"

constexpr uint16_t OPL2_INDEX_PORT = 0x388;
constexpr uint16_t OPL2_DATA_PORT = 0x389;
constexpr uint8_t OPL2_READS_AFTER_INDEX = 6;
constexpr uint8_t OPL2_READS_AFTER_DATA = 35;

constexpr uint8_t OPL2_CHANNELS = 9;
constexpr uint8_t OPL2_KEY_FIRST = 0xB0;   // per channel: key-on, block, F-number high bits
constexpr uint8_t OPL2_LAST_REGISTER = 0xF5;
constexpr uint8_t OPL2_TEST = 0x01;        // bit 5 lets the operators use waveforms other than sine
constexpr uint8_t OPL2_WAVEFORMS_ON = 0x20;

template <class Ports>
void opl2_write(Ports& ports, uint8_t reg, uint8_t value) {
    ports.out8(OPL2_INDEX_PORT, reg);
    for (uint8_t i = 0; i < OPL2_READS_AFTER_INDEX; ++i) ports.in8(OPL2_INDEX_PORT);
    ports.out8(OPL2_DATA_PORT, value);
    for (uint8_t i = 0; i < OPL2_READS_AFTER_DATA; ++i) ports.in8(OPL2_INDEX_PORT);
}

// The reset before a piece, one write at a time: every channel keyed off first (so nothing that
// still sounds is heard while its operators are cleared), then every register from 0x01 to 0xF5
// zero, but waveform select on, as our pieces expect.
constexpr uint16_t OPL2_RESET_WRITES = OPL2_CHANNELS + OPL2_LAST_REGISTER;

constexpr ImfWrite opl2_reset_write(uint16_t i) {
    if (i < OPL2_CHANNELS) return ImfWrite{static_cast<uint8_t>(OPL2_KEY_FIRST + i), 0};
    const auto reg = static_cast<uint8_t>(i - OPL2_CHANNELS + 1);
    return ImfWrite{reg, reg == OPL2_TEST ? OPL2_WAVEFORMS_ON : uint8_t{0}};
}

// Every channel keyed off; the notes die away with their release.
template <class Ports>
void opl2_silence(Ports& ports) {
    for (uint8_t ch = 0; ch < OPL2_CHANNELS; ++ch) opl2_write(ports, static_cast<uint8_t>(OPL2_KEY_FIRST + ch), 0);
}
