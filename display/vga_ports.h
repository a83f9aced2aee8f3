// The VGA ports and registers the display and the sprites program.
#pragma once

#include <stdint.h>

// Pairs each sequencer, graphics and CRTC index port with its data port one address higher, so one
// 16-bit write carries register number low, value high.
constexpr uint16_t SEQ_INDEX = 0x3C4;
constexpr uint16_t SEQ_DATA = 0x3C5;
constexpr uint16_t GC_INDEX = 0x3CE;
constexpr uint16_t GC_DATA = 0x3CF;
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t CRTC_DATA = 0x3D5;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;

constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t GC_BIT_MASK = 0x08;
// Page offset 0x4010 goes out as 0x400C here, then 0x100D for the low half.
constexpr uint8_t CRTC_START_HIGH = 0x0C;
constexpr uint8_t CRTC_START_LOW = 0x0D;
constexpr uint8_t CRTC_OFFSET = 0x13;

// Also set during the retrace, so only both bits together tell plain blanking apart.
constexpr uint8_t STATUS_DISPLAY_DISABLED = 0x01;
constexpr uint8_t STATUS_RETRACE = 0x08;
