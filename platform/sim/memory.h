// The 1 MiB of real-mode memory, bounds-checked: an access outside it is a machine fault.
#pragma once

#include <stdint.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/state_io.h"

namespace sim {

constexpr uint32_t MEMORY_SIZE = 1u << 20;

class Memory {
public:
    Memory();

    uint8_t read8(uint32_t addr) const {
        if (addr >= MEMORY_SIZE) [[unlikely]] fault("read", addr);
        return bytes_[addr];
    }
    void write8(uint32_t addr, uint8_t value) {
        if (addr >= MEMORY_SIZE) [[unlikely]] fault("write", addr);
        bytes_[addr] = value;
    }
    uint16_t read16(uint32_t addr) const { return read8(addr) | uint16_t(read8(addr + 1) << 8); }
    void write16(uint32_t addr, uint16_t value) {
        write8(addr, uint8_t(value));
        write8(addr + 1, uint8_t(value >> 8));
    }

    // Checked block access; the whole range must lie inside memory.
    void write_block(uint32_t addr, std::span<const uint8_t> data);
    std::vector<uint8_t> read_block(uint32_t addr, uint32_t size) const;
    static bool in_range(uint32_t addr, uint32_t size) { return addr <= MEMORY_SIZE && size <= MEMORY_SIZE - addr; }
    // The bytes themselves, for runs whose whole range the caller has checked with in_range.
    const uint8_t* bytes_at(uint32_t addr) const { return bytes_.get() + addr; }
    uint8_t* bytes() { return bytes_.get(); }
    void visit_state(StateIo& io) { io.raw(bytes_.get(), MEMORY_SIZE); }

private:
    [[noreturn]] static void fault(const char* what, uint32_t addr);

    // Zeroed pages from the system: the pages a run never touches cost it nothing.
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace sim
