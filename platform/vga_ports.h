// The VGA's I/O ports, register indices and status bits, as the programs, the DOS host, the DOS
// probes and the benchmarks program them. Freestanding (constants only), so the -m16 build takes
// it as it is. The simulator's VGA keeps its own names (platform/sim/vga_registers.h), an
// independent model of the hardware.
#pragma once

#include <stdint.h>

constexpr uint16_t SEQ_INDEX = 0x3C4;
constexpr uint16_t SEQ_DATA = 0x3C5;
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t GC_INDEX = 0x3CE;
constexpr uint16_t GC_DATA = 0x3CF;
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t CRTC_DATA = 0x3D5;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;

// Sequencer registers.
constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;

// Graphics Controller registers.
constexpr uint8_t GC_SET_RESET = 0x00;
constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;
constexpr uint8_t GC_COLOR_COMPARE = 0x02;
constexpr uint8_t GC_DATA_ROTATE = 0x03;
constexpr uint8_t GC_READ_MAP_SELECT = 0x04;
constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t GC_COLOR_DONT_CARE = 0x07;
constexpr uint8_t GC_BIT_MASK = 0x08;

// CRT Controller registers.
constexpr uint8_t CRTC_START_HIGH = 0x0C;
constexpr uint8_t CRTC_START_LOW = 0x0D;
constexpr uint8_t CRTC_OFFSET = 0x13;
constexpr uint8_t CRTC_UNDERLINE_LOCATION = 0x14;
constexpr uint8_t CRTC_MODE_CONTROL = 0x17;

// Input Status 1.
constexpr uint8_t STATUS_DISPLAY_DISABLED = 0x01;
constexpr uint8_t STATUS_RETRACE = 0x08;
