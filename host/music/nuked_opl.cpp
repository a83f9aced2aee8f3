/*
 * Drives one emulated OPL3 chip held by value in the object. The chip's bytes are saved along with
 * its own address, and loading compares that address first.
 */
#include "host/music/nuked_opl.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/sim/state_io.h"

namespace brim::music {

NukedOpl::NukedOpl(int rate) : rate_(rate) {
    std::memset(&chip_, 0, sizeof chip_);
    OPL3_Reset(&chip_, static_cast<Bit32u>(rate_));
}

void NukedOpl::write(int reg, int val) {
    // The selected chip becomes bit 8 of the register number: with currChip 1, register 0xB0 goes
    // out as 0x1B0.
    OPL3_WriteRegBuffered(&chip_, static_cast<Bit16u>((currChip << 8 | reg) & 0xFFFF), static_cast<Bit8u>(val & 0xFF));
}

void NukedOpl::init() {
    OPL3_Reset(&chip_, static_cast<Bit32u>(rate_));
    currChip = 0;
}

void NukedOpl::update(short* buf, int samples) { OPL3_GenerateStream(&chip_, buf, static_cast<Bit32u>(samples)); }

void NukedOpl::visit_state(sim::StateIo& io) {
    uint64_t self = reinterpret_cast<uintptr_t>(&chip_);
    io.value(self);
    // Checked before currChip or the chip is loaded, so a rejected state leaves both unchanged.
    if (io.loading() && self != reinterpret_cast<uintptr_t>(&chip_))
        throw std::runtime_error("a music state of another player");
    io.value(currChip);
    io.value(currType);
    io.raw(&chip_, sizeof chip_);
}

}  // namespace brim::music
