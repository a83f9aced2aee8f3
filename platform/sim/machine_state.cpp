// The machine's own fields beside its parts, one by one.
#include "platform/sim/machine.h"

#include <algorithm>

namespace sim {

namespace {
void visit_far(StateIo& io, FarPtr& p) {
    io.value(p.seg);
    io.value(p.off);
}
}  // namespace

void Machine::visit_state(StateIo& io) {
    memory.visit_state(io);
    vga.visit_state(io);
    clock.visit_state(io);
    io.text(output_, MEMORY_SIZE);
    io.flag(interrupts_enabled_);
    io.value(cli_count_);
    visit_far(io, int3_entry_);
    io.value(current_ds_);
    // The lent blocks and far entries by their places: the pointers behind them are this
    // process's, and a state restored here keeps the ones it has.
    io.value(next_lent_offset_);
    std::vector<uint16_t> lent;
    for (const auto& [block, at] : lent_blocks_) lent.push_back(at.seg);
    std::sort(lent.begin(), lent.end());
    io.vector(lent, 4096);
    uint64_t far_procs = far_procs_.size();
    io.value(far_procs);
    io.value(last_status_read_);
    io.value(last_status_);
    io.value(streak_changes_);
    io.value(quiet_);
    io.value(idle_reads_);
    io.value(idle_address_);
    io.value(cost_.vram_dots);
    io.value(cost_.port_dots);
    if (io.loading()) set_cost(cost_);
    io.value(counts_.vram_reads);
    io.value(counts_.vram_writes);
    io.value(counts_.port_reads);
    io.value(counts_.port_writes);
    io.value(counts_.status_reads);
    io.value(counts_.host_requests);
}

}  // namespace sim
