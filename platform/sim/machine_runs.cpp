// The seam's runs of accesses. A run in one go must leave the machine exactly as its accesses one
// by one would: the same planes, latches and registers, the same counts, and the same state of
// the idle detector. So it is taken only while no single access can be told apart (no access
// cost moves the clock between them, no listener sees the port writes), when the whole source
// lies in plain memory, and when the VGA's path is the one the run stores along.
#include "platform/sim/machine.h"
#include "platform/sim/vga_registers.h"

namespace sim {

const uint8_t* Machine::plain_far_run(FarPtr p, uint16_t count) const {
    const uint32_t a = linear(p);
    if (uint32_t{p.off} + count > 0x10000 || a + count > VGA_WINDOW) return nullptr;
    return memory.bytes_at(a);
}

void Machine::vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    if (count == 0) return;
    const uint8_t* bytes = plain_far_run(src, count);
    // quiet_ above count: the idle detector cannot come to look at any of these reads.
    if (bytes == nullptr || cost_.vram_dots != 0 || vga.plain_store_plane() >= Vga::PLANES || quiet_ <= count)
        [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t p = far_read8(FarPtr{src.seg, static_cast<uint16_t>(src.off + i)});
            if (p != 0) vga_write8(dest, p);
            dest = static_cast<uint16_t>(dest + step);
        }
        return;
    }
    const Vga::ColumnStores r = vga.store_nonzero_column(bytes, count, dest, step);
    counts_.vram_writes += r.stores;
    if (r.stores != 0) {
        activity();  // the last store, then the reads after it
        quiet_ -= count - r.after_last;
    } else {
        quiet_ -= count;
    }
}

void Machine::vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count) {
    if (count == 0) return;
    const uint8_t* bytes = plain_far_run(src, count);
    if (bytes == nullptr || cost_.vram_dots != 0 || vga.plain_store_plane() >= Vga::PLANES) [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i)
            vga_write8(static_cast<uint16_t>(dest + i), far_read8(FarPtr{src.seg, static_cast<uint16_t>(src.off + i)}));
        return;
    }
    vga.store_run(bytes, count, dest);
    counts_.vram_writes += count;
    activity();
}

void Machine::vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    if (count == 0) return;
    const uint8_t* bytes = plain_far_run(src, count);
    if (bytes == nullptr || cost_.vram_dots != 0 || cost_.port_dots != 0 || port_write_listener_ ||
        plane >= Vga::PLANES || !vga.map_mask_runs_plain()) [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i) {
            port_out8(vga::PORT_SEQ_DATA, static_cast<uint8_t>(1u << plane));
            vga_write8(dest, far_read8(FarPtr{src.seg, static_cast<uint16_t>(src.off + i)}));
            if (++plane == Vga::PLANES) {
                plane = 0;
                dest = static_cast<uint16_t>(dest + 1);
            }
        }
        return;
    }
    vga.store_planar_run(bytes, count, dest, plane);
    const uint8_t last = static_cast<uint8_t>(1u << ((plane + count - 1) % Vga::PLANES));
    vga.write_port(vga::PORT_SEQ_DATA, last, clock.now());
    counts_.port_writes += count;
    counts_.vram_writes += count;
    activity();
}

void Machine::vga_latch_copy(uint16_t from, uint16_t to, uint16_t count) {
    if (count == 0) return;
    if (cost_.vram_dots != 0 || !vga.stores_all_latches()) [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i)
            vga_write8(static_cast<uint16_t>(to + i), vga_read8(static_cast<uint16_t>(from + i)));
        return;
    }
    vga.copy_latch_run(from, to, count);
    counts_.vram_reads += count;
    counts_.vram_writes += count;
    activity();
}

void Machine::vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    if (count == 0) return;
    if (cost_.vram_dots != 0 || !vga.stores_all_latches()) [[unlikely]] {
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t any = vga_read8(static_cast<uint16_t>(from + i));
            vga_write8(static_cast<uint16_t>(to + i), any);
            vga_write8(static_cast<uint16_t>(also_to + i), any);
        }
        return;
    }
    vga.copy_latch_run_twice(from, to, also_to, count);
    counts_.vram_reads += count;
    counts_.vram_writes += 2u * count;
    activity();
}

void Machine::vga_fill16(uint16_t offset, uint16_t value, uint16_t words) {
    if (words == 0) return;
    if (cost_.vram_dots != 0 || !vga.stores_all_planes() || uint32_t{offset} + 2u * words > 0x10000) [[unlikely]] {
        for (uint16_t i = 0; i < words; ++i) vga_write16(static_cast<uint16_t>(offset + 2 * i), value);
        return;
    }
    vga.fill_words(offset, value, words);
    counts_.vram_writes += words;
    activity();
}

}  // namespace sim
