// Decoding the Sequencer's Map Mask and the Graphics Controller into the path a CPU access takes.
// Called after every write to one of those registers, so that an access reads no register. A Map
// Mask write, many times more frequent than the others, only looks its path up in a table of the
// 16 masks that the Graphics Controller's writes fill.
#include "platform/sim/vga.h"
#include "platform/sim/vga_registers.h"

namespace sim {

using namespace vga;

void Vga::decode_access_path() {
    const GcMode mode{gc_.regs[GC_MODE]};
    const DataRotate rotate{gc_.regs[GC_DATA_ROTATE]};
    const uint8_t bit_mask = gc_.regs[GC_BIT_MASK];
    const unsigned write_mode = mode.write_mode();

    path_.read_plane = static_cast<uint8_t>(gc_.regs[GC_READ_MAP_SELECT] & 0x03);
    path_.read_compares = mode.read_compares();
    // Write mode 0 passes the CPU byte through untouched when nothing is rotated, the ALU replaces
    // and the Bit Mask keeps every bit of the data, in the planes that take no Set/Reset.
    const bool passes_data =
        write_mode == 0 && rotate.rotate_count() == 0 && rotate.op() == LogicalOp::Replace && bit_mask == 0xFF;
    // Write mode 1 stores the latches; so does any other mode whose Bit Mask keeps no bit of the
    // data, since the ALU's result is then masked away whatever it is.
    const bool stores_latches = write_mode == 1 || bit_mask == 0x00;
    decode_mask_paths(passes_data, gc_.regs[GC_ENABLE_SET_RESET], stores_latches);
    decode_write_path();
}

// Bits 0-3: the planes a CPU write reaches. Nothing here is refused, so the short way from
// write_port skips only the Sequencer's dispatch.
void Vga::write_map_mask(uint8_t value) {
    seq_.regs[SEQ_MAP_MASK] = value & 0x0F;
    decode_write_path();
}

// The write path of each of the 16 Map Masks under the Graphics Controller as it stands.
void Vga::decode_mask_paths(bool passes_data, uint8_t enable_set_reset, bool stores_latches) {
    for (uint8_t mask = 0; mask < 16; ++mask) {
        const MapMask map_mask{mask};
        const bool plain = passes_data && (enable_set_reset & mask) == 0;
        MaskPath& m = mask_paths_[mask];
        m.one_plane = PLANES;
        if (plain && map_mask.single_plane() >= 0) {
            m.write = WritePath::OnePlane;
            m.one_plane = static_cast<uint32_t>(map_mask.single_plane());
        } else if (plain) {
            m.write = mask == 0x0F ? WritePath::AllPlanes : WritePath::Planes;
        } else if (stores_latches) {
            m.write = mask == 0x0F ? WritePath::AllLatches : WritePath::Latches;
        } else {
            m.write = WritePath::General;
        }
    }
}

void Vga::decode_write_path() {
    const uint8_t mask = seq_.regs[SEQ_MAP_MASK] & 0x0F;
    const MaskPath& m = mask_paths_[mask];
    path_.map_mask = mask;
    path_.write = m.write;
    path_.one_plane = m.one_plane;
    *shortcut_ = write_shortcut_on_ && m.one_plane < PLANES ? &planes_[m.one_plane] : nullptr;
}

void Vga::set_write_shortcut(bool on) {
    write_shortcut_on_ = on;
    decode_write_path();
}

}  // namespace sim
