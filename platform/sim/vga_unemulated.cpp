// The table of fields the model keeps but does not emulate, with the value each has in the
// unchained 256-colour mode that the host sets up (BIOS mode 13h without Chain 4, byte addressing).
#include "platform/sim/vga_unemulated.h"

#include <cstdio>
#include <iterator>

#include "platform/sim/fault.h"
#include "platform/sim/vga_registers.h"

namespace sim::vga {

namespace {

struct Unemulated {
    Block block;
    uint8_t index;
    uint8_t mask;      // the bits the model does not act on
    uint8_t expected;  // the register in the unchained 256-colour mode
    const char* what;
};

// Registers not listed are emulated (Map Mask, the Graphics Controller's data path, start address,
// Offset, the DAC), or act only in text mode (character map, cursor, underline location), or are
// pulsed by any mode set (the Sequencer's reset).
constexpr Unemulated TABLE[] = {
    {Block::Sequencer, SEQ_CLOCKING_MODE, 0x3D, 0x01, "Clocking Mode: screen off, dot clock halved or 9-dot characters"},
    {Block::Sequencer, SEQ_MEMORY_MODE, 0x0E, 0x06, "Memory Mode: Chain 4 or odd/even addressing"},
    {Block::Graphics, GC_MODE, 0x70, 0x40, "Mode: odd/even or a shift mode other than 256 colours"},
    {Block::Graphics, GC_MISC, 0x0F, 0x05, "Miscellaneous: text mode, odd/even chaining or a memory map other than 64 KB at A000"},
    {Block::Crtc, 0x00, 0xFF, 0x5F, "Horizontal Total: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x01, 0xFF, 0x4F, "Horizontal Display End: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x02, 0xFF, 0x50, "Start Horizontal Blanking: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x03, 0xFF, 0x82, "End Horizontal Blanking: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x04, 0xFF, 0x54, "Start Horizontal Retrace: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x05, 0xFF, 0x80, "End Horizontal Retrace: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x06, 0xFF, 0xBF, "Vertical Total: timing other than the 70 Hz mode's"},
    {Block::Crtc, CRTC_OVERFLOW, 0xFF, 0x1F, "Overflow: vertical timing or line compare"},
    {Block::Crtc, 0x08, 0x7F, 0x00, "Preset Row Scan: byte panning or a preset row"},
    {Block::Crtc, CRTC_MAX_SCAN_LINE, 0xFF, 0x41, "Maximum Scan Line: double scan, rows other than two lines, or line compare"},
    {Block::Crtc, 0x10, 0xFF, 0x9C, "Vertical Retrace Start: timing other than the 70 Hz mode's"},
    {Block::Crtc, CRTC_VERTICAL_RETRACE_END, 0x0F, 0x8E, "Vertical Retrace End: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x12, 0xFF, 0x8F, "Vertical Display End: a picture other than 400 lines"},
    {Block::Crtc, CRTC_UNDERLINE_LOCATION, 0x60, 0x00, "Underline Location: double-word addressing or count by 4"},
    {Block::Crtc, 0x15, 0xFF, 0x96, "Start Vertical Blanking: timing other than the 70 Hz mode's"},
    {Block::Crtc, 0x16, 0xFF, 0xB9, "End Vertical Blanking: timing other than the 70 Hz mode's"},
    {Block::Crtc, CRTC_MODE_CONTROL, 0xCF, 0xE3, "Mode Control: word addressing, count by 2, line doubling or sync off"},
    {Block::Crtc, 0x18, 0xFF, 0xFF, "Line Compare: a split screen"},
    {Block::Attribute, ATTR_MODE_CONTROL, 0xFF, 0x41, "Mode Control: a mode other than 256 colours"},
    {Block::Attribute, ATTR_OVERSCAN, 0xFF, 0x00, "Overscan: a border colour"},
    {Block::Attribute, ATTR_COLOR_PLANE_ENABLE, 0xFF, 0x0F, "Color Plane Enable: planes left out of the picture"},
    {Block::Attribute, ATTR_PEL_PANNING, 0xFF, 0x00, "Horizontal Pel Panning: a picture shifted by pixels"},
    {Block::Attribute, ATTR_COLOR_SELECT, 0xFF, 0x00, "Color Select: colour bits the DAC does not get from the planes"},
};

const char* block_name(Block b) {
    switch (b) {
    case Block::Sequencer: return "Sequencer";
    case Block::Graphics: return "Graphics Controller";
    case Block::Crtc: return "CRTC";
    case Block::Attribute: return "Attribute Controller";
    }
    return "";
}

[[noreturn]] void refuse(uint16_t port, Block block, uint8_t index, uint8_t value, const char* what, uint8_t expected) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "port 0x%03X: %s register 0x%02X set to 0x%02X (%s), which the simulated VGA does not "
                  "emulate; the unchained 256-colour mode has 0x%02X there",
                  port, block_name(block), index, value, what, expected);
    throw MachineFault(text, port);
}

}  // namespace

void refuse_unemulated(Block block, uint8_t index, uint8_t stored, uint16_t port) {
    // The palette registers are the identity in 256-colour mode: the planes' low four bits pass
    // through them to the DAC unchanged.
    if (block == Block::Attribute && index <= ATTR_PALETTE_LAST) {
        if (stored != index) refuse(port, block, index, stored, "a palette register other than the identity", index);
        return;
    }
    for (const Unemulated& u : TABLE) {
        if (u.block != block || u.index != index) continue;
        if ((stored & u.mask) != (u.expected & u.mask)) refuse(port, block, index, stored, u.what, u.expected);
        return;
    }
}

void refuse_attribute_index(uint8_t index, uint16_t port) {
    if ((index & ATTR_INDEX_SCREEN_ON) == 0)
        refuse(port, Block::Attribute, static_cast<uint8_t>(index & ATTR_INDEX_MASK), index,
               "index with bit 5 clear: the screen shows only the overscan colour", ATTR_INDEX_SCREEN_ON);
}

}  // namespace sim::vga
