// A simulated PC in the state the host leaves it (unchained 256 colours, Map Mask 0x0F, write mode 0,
// Bit Mask 0xFF), with every port write the program makes recorded with its time.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "display/pages.h"
#include "platform/sim/machine.h"

namespace display_test {

using sim::RasterClock;
constexpr uint64_t LINE = sim::RasterTiming::DOTS_PER_LINE;
constexpr uint64_t FRAME = sim::RasterTiming::DOTS_PER_FRAME;

// Retrace f (1-based) runs from retrace_start(f) to retrace_end(f); the display it leads into begins
// at display_start(f).
inline uint64_t retrace_start(uint64_t f) { return RasterClock::retrace_start_time(f); }
inline uint64_t retrace_end(uint64_t f) { return retrace_start(f) + 2 * LINE; }
inline uint64_t display_start(uint64_t f) { return f * FRAME; }

// A busy wait on the status port steps from edge to edge and ends at the edge it waited for: a wait
// that saw retrace f begin returns with the clock at that retrace's start, and what the program
// writes next carries that time.
inline uint64_t retrace_start_seen(uint64_t f) { return retrace_start(f); }
// The status the program last read before something it did at time t.
inline uint8_t status_seen_before(uint64_t t) { return RasterClock::status_at(t); }

struct PortWrite {
    uint16_t port;
    uint8_t value;
    uint64_t time;
    bool interrupts_enabled;
};

// A write to a register behind an index port, with the index the port pair had at that moment.
struct RegisterWrite {
    uint8_t index;
    uint8_t value;
    uint64_t time;
};

// One DAC transfer: an index write to 0x3C8 and the data bytes after it.
struct DacTransfer {
    uint8_t first;
    std::vector<uint8_t> bytes;
    uint64_t time;
    uint64_t frame;
    bool interrupts_off;  // throughout, index write included
};

// Four planes of 64 KB, plane after plane.
using Vram = std::vector<uint8_t>;

class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() {
        m.vga.set_unchained_mode();
        m.set_port_write_listener([this](uint16_t port, uint8_t value) {
            writes.push_back(PortWrite{port, value, m.clock.now(), m.interrupts_enabled()});
            if (on_write) on_write(port, value);
        });
    }

    // Writes to the register file behind index_port (data at index_port + 1), in order.
    std::vector<RegisterWrite> register_writes(uint16_t index_port) const {
        std::vector<RegisterWrite> out;
        int index = -1;
        for (const PortWrite& w : writes) {
            if (w.port == index_port) index = w.value;
            if (w.port == index_port + 1 && index >= 0)
                out.push_back(RegisterWrite{static_cast<uint8_t>(index), w.value, w.time});
        }
        return out;
    }
    std::vector<RegisterWrite> crtc_writes() const { return register_writes(0x3D4); }

    std::vector<DacTransfer> dac_transfers() const {
        std::vector<DacTransfer> out;
        for (const PortWrite& w : writes) {
            if (w.port == 0x3C8) {
                out.push_back(DacTransfer{w.value, {}, w.time, frame_at(w.time), !w.interrupts_enabled});
            } else if (w.port == 0x3C9 && !out.empty()) {
                out.back().bytes.push_back(w.value);
                out.back().interrupts_off = out.back().interrupts_off && !w.interrupts_enabled;
            }
        }
        return out;
    }

    // Retraces begun by time t.
    static uint64_t frame_at(uint64_t t) {
        uint64_t f = t / FRAME;
        if (t >= retrace_start(f + 1)) ++f;
        return f;
    }

    // Sets the start address and row width a host would leave.
    void host_crtc(uint16_t start, uint8_t offset) {
        crtc(0x0C, static_cast<uint8_t>(start >> 8));
        crtc(0x0D, static_cast<uint8_t>(start));
        crtc(0x13, offset);
        writes.clear();
    }
    void crtc(uint8_t index, uint8_t value) {
        m.vga.write_port(0x3D4, index);
        m.vga.write_port(0x3D5, value);
    }

    Vram vram() const {
        Vram v;
        for (int p = 0; p < 4; ++p) v.insert(v.end(), m.vga.plane(p).begin(), m.vga.plane(p).end());
        return v;
    }
    static size_t at(int plane, uint16_t offset) { return static_cast<size_t>(plane) * 65536 + offset; }
    // Pixel (x, y) of a page, x up to 327, in a snapshot.
    static uint8_t& pixel(Vram& v, uint16_t page, int x, int y) {
        return v[at(x & 3, static_cast<uint16_t>(page + ROW_BYTES * y + (x >> 2)))];
    }
    uint8_t pixel(uint16_t page, int x, int y) const {
        return m.vga.plane(x & 3)[static_cast<uint16_t>(page + ROW_BYTES * y + (x >> 2))];
    }

    // Every byte of every plane different from its neighbours, from the same byte of the other
    // pages and from the other planes at the same address.
    void fill_pattern(uint8_t seed = 13) {
        for (int p = 0; p < 4; ++p)
            for (uint32_t o = 0; o < 65536; ++o)
                m.vga.plane_mut(p)[o] = static_cast<uint8_t>(o * 7 + static_cast<uint32_t>(p) * 61 + seed);
    }

    // "" when equal, else where the first difference is and how many there are.
    static std::string first_difference(const Vram& got, const Vram& want) {
        size_t count = 0, first = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i] && count++ == 0) first = i;
        if (count == 0) return "";
        char text[160];
        std::snprintf(text, sizeof text, "%zu bytes differ, first plane %zu offset %zu: got %d, want %d", count,
                      first / 65536, first % 65536, got[first], want[first]);
        return text;
    }

    // Map Mask 0x0F with the Sequencer index on it, Bit Mask 0xFF, write mode 0 and the rest of
    // the host's Mode register (0x40) kept.
    void expect_register_state() const {
        EXPECT_EQ(m.vga.sequencer_reg(0x02), 0x0F);
        EXPECT_EQ(m.vga.graphics_reg(0x08), 0xFF);
        EXPECT_EQ(m.vga.graphics_reg(0x05), 0x40);
    }

    sim::Machine m;
    sim::MachineScope scope{m};
    std::vector<PortWrite> writes;
    std::function<void(uint16_t port, uint8_t value)> on_write;
};

}  // namespace display_test
