#include "platform/sim/memory.h"

#include <cstdio>
#include <string>

#include "platform/sim/fault.h"

namespace sim {

namespace {
[[noreturn]] void fault(const char* what, uint32_t addr) {
    char text[96];
    std::snprintf(text, sizeof text, "%s outside memory at linear 0x%05X", what, addr);
    throw MachineFault(text, addr);
}
}  // namespace

uint8_t Memory::read8(uint32_t addr) const {
    if (addr >= MEMORY_SIZE) fault("read", addr);
    return bytes_[addr];
}

void Memory::write8(uint32_t addr, uint8_t value) {
    if (addr >= MEMORY_SIZE) fault("write", addr);
    bytes_[addr] = value;
}

void Memory::write_block(uint32_t addr, std::span<const uint8_t> data) {
    if (!in_range(addr, static_cast<uint32_t>(data.size()))) fault("block write", addr);
    std::copy(data.begin(), data.end(), bytes_.begin() + addr);
}

std::vector<uint8_t> Memory::read_block(uint32_t addr, uint32_t size) const {
    if (!in_range(addr, size)) fault("block read", addr);
    return {bytes_.begin() + addr, bytes_.begin() + addr + size};
}

}  // namespace sim
