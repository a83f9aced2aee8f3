// Ports, register indices and register layouts of the emulated VGA, shared by its block files.
#pragma once

#include <stdint.h>

namespace sim::vga {

// I/O ports the adapter answers (colour addressing: the CRTC sits at 0x3D4).
enum Port : uint16_t {
    PORT_ATTRIBUTE = 0x3C0,       // write: index, then data, in turn; read: the index
    PORT_ATTRIBUTE_READ = 0x3C1,  // read: the indexed register
    PORT_SEQ_INDEX = 0x3C4,
    PORT_SEQ_DATA = 0x3C5,
    PORT_DAC_PEL_MASK = 0x3C6,
    PORT_DAC_READ_INDEX = 0x3C7,  // write: read index; read: DAC state
    PORT_DAC_WRITE_INDEX = 0x3C8,
    PORT_DAC_DATA = 0x3C9,
    PORT_GC_INDEX = 0x3CE,
    PORT_GC_DATA = 0x3CF,
    PORT_CRTC_INDEX = 0x3D4,
    PORT_CRTC_DATA = 0x3D5,
};

// What a read of a port or register the adapter does not drive gives: the floating bus.
constexpr uint8_t OPEN_BUS = 0xFF;

enum SeqRegister : uint8_t {
    SEQ_RESET = 0x00,
    SEQ_CLOCKING_MODE = 0x01,
    SEQ_MAP_MASK = 0x02,
    SEQ_CHARACTER_MAP = 0x03,
    SEQ_MEMORY_MODE = 0x04,
};

enum GcRegister : uint8_t {
    GC_SET_RESET = 0x00,
    GC_ENABLE_SET_RESET = 0x01,
    GC_COLOR_COMPARE = 0x02,
    GC_DATA_ROTATE = 0x03,
    GC_READ_MAP_SELECT = 0x04,
    GC_MODE = 0x05,
    GC_MISC = 0x06,
    GC_COLOR_DONT_CARE = 0x07,
    GC_BIT_MASK = 0x08,
};

enum AttributeRegister : uint8_t {
    ATTR_PALETTE_LAST = 0x0F,  // 0x00-0x0F: the 16 palette registers
    ATTR_MODE_CONTROL = 0x10,
    ATTR_OVERSCAN = 0x11,
    ATTR_COLOR_PLANE_ENABLE = 0x12,
    ATTR_PEL_PANNING = 0x13,
    ATTR_COLOR_SELECT = 0x14,
};
// Bit 5 of the index: the display reads the palette registers. Clear, the CPU may write them and
// the screen shows the overscan colour only.
constexpr uint8_t ATTR_INDEX_SCREEN_ON = 0x20;
constexpr uint8_t ATTR_INDEX_MASK = 0x1F;

enum CrtcRegister : uint8_t {
    CRTC_OVERFLOW = 0x07,
    CRTC_MAX_SCAN_LINE = 0x09,
    CRTC_START_ADDRESS_HIGH = 0x0C,
    CRTC_START_ADDRESS_LOW = 0x0D,
    CRTC_VERTICAL_RETRACE_END = 0x11,
    CRTC_OFFSET = 0x13,
    CRTC_UNDERLINE_LOCATION = 0x14,
    CRTC_MODE_CONTROL = 0x17,
};

// Register layouts, read field by field.

// Sequencer Map Mask: bit p enables plane p for CPU writes.
struct MapMask {
    uint8_t raw;
    bool enables(int plane) const { return (raw >> plane & 1) != 0; }
    // The plane of a mask with exactly one bit set, or -1.
    int single_plane() const {
        switch (raw & 0x0F) {
        case 0x01: return 0;
        case 0x02: return 1;
        case 0x04: return 2;
        case 0x08: return 3;
        default: return -1;
        }
    }
};

// Graphics Controller Data Rotate / Function Select.
enum class LogicalOp : uint8_t { Replace = 0, And = 1, Or = 2, Xor = 3 };
struct DataRotate {
    uint8_t raw;
    unsigned rotate_count() const { return raw & 0x07u; }
    LogicalOp op() const { return static_cast<LogicalOp>(raw >> 3 & 0x03); }
};

// Graphics Controller Mode.
struct GcMode {
    uint8_t raw;
    unsigned write_mode() const { return raw & 0x03u; }
    bool read_compares() const { return (raw & 0x08) != 0; }  // read mode 1: colour compare
};

// CRTC Vertical Retrace End: bit 7 write-protects the horizontal and vertical timing, 0x00-0x07.
struct VerticalRetraceEnd {
    uint8_t raw;
    bool protects_timing() const { return (raw & 0x80) != 0; }
};
constexpr uint8_t CRTC_LAST_PROTECTED = 0x07;
constexpr uint8_t OVERFLOW_LINE_COMPARE_8 = 0x10;  // the one bit of Overflow that stays writable

// A bit of a 4-bit per-plane register (Set/Reset, Enable Set/Reset, Color Compare, Don't Care)
// spread over a whole byte, the way the hardware applies it to eight pixels at once.
inline uint8_t expand_bit(uint8_t reg, int plane) { return (reg >> plane & 1) != 0 ? 0xFF : 0x00; }

}  // namespace sim::vga
