// The 1 MiB of real-mode memory, bounds-checked: an access outside it is a machine fault.
#pragma once

#include <stdint.h>

#include <span>
#include <vector>

#include "platform/platform.h"

namespace sim {

constexpr uint32_t MEMORY_SIZE = 1u << 20;

inline uint32_t linear(FarPtr p) { return uint32_t{p.seg} * 16 + p.off; }

class Memory {
public:
    Memory() : bytes_(MEMORY_SIZE, 0) {}

    uint8_t read8(uint32_t addr) const;
    void write8(uint32_t addr, uint8_t value);
    uint16_t read16(uint32_t addr) const { return read8(addr) | uint16_t(read8(addr + 1) << 8); }
    void write16(uint32_t addr, uint16_t value) {
        write8(addr, uint8_t(value));
        write8(addr + 1, uint8_t(value >> 8));
    }

    // Checked block access; the whole range must lie inside memory.
    void write_block(uint32_t addr, std::span<const uint8_t> data);
    std::vector<uint8_t> read_block(uint32_t addr, uint32_t size) const;
    static bool in_range(uint32_t addr, uint32_t size) { return addr <= MEMORY_SIZE && size <= MEMORY_SIZE - addr; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace sim
