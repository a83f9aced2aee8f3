// A bare adapter driven through its ports, the way a program drives it.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <initializer_list>

#include "platform/sim/vga.h"

// Starts from the state the host leaves: unchained 256 colours, Map Mask 0x0F, write mode 0,
// Bit Mask 0xFF.
class VgaFixture : public ::testing::Test {
protected:
    VgaFixture() { vga.set_unchained_mode(); }

    void seq(uint8_t index, uint8_t value) { out(0x3C4, index, value); }
    void gc(uint8_t index, uint8_t value) { out(0x3CE, index, value); }
    void crtc(uint8_t index, uint8_t value) { out(0x3D4, index, value); }
    uint8_t crtc_in(uint8_t index) {
        vga.write_port(0x3D4, index);
        return vga.read_port(0x3D5);
    }

    // Puts one byte into each plane at an address, whatever the write state is.
    void poke(uint16_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
        vga.plane_mut(0)[offset] = p0;
        vga.plane_mut(1)[offset] = p1;
        vga.plane_mut(2)[offset] = p2;
        vga.plane_mut(3)[offset] = p3;
    }
    uint8_t at(int plane, uint16_t offset) const { return vga.plane(plane)[offset]; }

    sim::Vga vga;

private:
    void out(uint16_t port, uint8_t index, uint8_t value) {
        vga.write_port(port, index);
        vga.write_port(static_cast<uint16_t>(port + 1), value);
    }
};
