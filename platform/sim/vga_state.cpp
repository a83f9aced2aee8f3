// The adapter's state, field by field, in the order its blocks are declared.
#include "platform/sim/vga.h"

namespace sim {

namespace {
template <typename File>
void visit_register_file(StateIo& io, File& f) {
    io.array(f.regs);
    io.value(f.index);
}
}  // namespace

void Vga::visit_state(StateIo& io) {
    io.array(planes_);
    io.value(latches_);
    visit_register_file(io, seq_);
    visit_register_file(io, gc_);
    visit_register_file(io, crtc_);
    io.array(attribute_.regs);
    io.value(attribute_.index);
    io.flag(attribute_.expects_data);
    io.array(dac_.entries);
    io.value(dac_.address);
    io.value(dac_.mode);
    io.value(dac_.component);
    io.array(dac_.incoming);
    io.value(dac_.pel_mask);
    io.value(latched_start_);
    io.value(start_latch_);
    io.value(port_dot_);
    io.value(direct_changes_);
    io.flag(write_shortcut_on_);
    // The decoded paths follow from the registers and the shortcut.
    if (io.loading()) {
        decode_access_path();
        set_write_shortcut(write_shortcut_on_);
    }
}

}  // namespace sim
