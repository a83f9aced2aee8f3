/*
 * Owns the emulated memory's buffer and copies whole blocks in and out of it, checking the full
 * range before the first byte moves, so a refused write changes nothing.
 */
#include "platform/sim/memory.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "platform/sim/fault.h"

namespace sim {

Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(MEMORY_SIZE, 1))) {
    // calloc signals failure with null instead of throwing, so it becomes bad_alloc before any
    // access.
    if (!bytes_) throw std::bad_alloc();
}

void Memory::fault(const char* what, uint32_t addr) {
    char text[96];
    std::snprintf(text, sizeof text, "%s outside memory at linear 0x%05X", what, addr);
    throw MachineFault(text, addr);
}

void Memory::write_block(uint32_t addr, std::span<const uint8_t> data) {
    if (!in_range(addr, static_cast<uint32_t>(data.size()))) fault("block write", addr);
    std::copy(data.begin(), data.end(), bytes_.get() + addr);
}

std::vector<uint8_t> Memory::read_block(uint32_t addr, uint32_t size) const {
    if (!in_range(addr, size)) fault("block read", addr);
    return {bytes_.get() + addr, bytes_.get() + addr + size};
}

}  // namespace sim
