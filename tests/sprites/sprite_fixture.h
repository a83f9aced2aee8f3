// A simulated PC in the state the programs draw in (unchained mode, the three pages laid out, Map
// Mask 0x0F), with a small sprite sheet built in emulated memory.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "display/pages.h"
#include "platform/sim/machine.h"
#include "sprites/sprite_sheet.h"

// A sprite's pixel at column c, row r; 0 is transparent.
using SpritePixels = std::function<uint8_t(int c, int r)>;

// Every pixel distinct and non-zero for sprites up to 15 x 15.
inline uint8_t numbered(int c, int r) { return static_cast<uint8_t>(1 + c * 16 + r); }

struct SpriteShape {
    uint8_t width, height;
    uint8_t offset_x = 0, offset_y = 0, mirrored_offset_x = 0;
    SpritePixels pixels = numbered;
};

class SpriteFixture : public ::testing::Test {
protected:
    // The sheet lies where a program's SharedArea would put it, the pixel block at a non-zero offset.
    static constexpr FarPtr PIXELS{0x2000, 0x0100};
    static constexpr FarPtr DIRECTORY{0x3800, 0x0010};

    SpriteFixture() {
        m.vga.set_unchained_mode();
        page_set = PageSet{PAGE_0, PAGE_1, PAGE_2};
        draw_page_mirror = PAGE_1;
        sprite_sheet = SpriteSheet{DIRECTORY, PIXELS, 0};
        m.set_cost(sim::AccessCost{});
    }

    // Appends an entry to the sheet; returns its frame number.
    uint16_t add_sprite(const SpriteShape& s) {
        const uint16_t frame = sprite_sheet.entry_count++;
        const uint32_t entry = sim::linear(DIRECTORY) + 8u * frame;
        m.memory.write16(entry, next_pixel_);
        m.memory.write8(entry + 2, s.offset_x);
        m.memory.write8(entry + 3, s.offset_y);
        m.memory.write8(entry + 4, s.width);
        m.memory.write8(entry + 5, s.height);
        m.memory.write8(entry + 6, s.mirrored_offset_x);
        m.memory.write8(entry + 7, 0xA5);
        for (int c = 0; c < s.width; ++c)
            for (int r = 0; r < s.height; ++r)
                m.memory.write8(sim::linear(PIXELS) + next_pixel_ + uint32_t(c * s.height + r), s.pixels(c, r));
        next_pixel_ = static_cast<uint16_t>(next_pixel_ + s.width * s.height);
        return frame;
    }

    // Pixel (x, y) of the page at `page`; x may reach into the hidden columns 320..327.
    uint8_t pixel(uint16_t page, int x, int y) const {
        return m.vga.plane(x & 3)[static_cast<uint16_t>(page + ROW_BYTES * y + (x >> 2))];
    }
    void set_pixel(uint16_t page, int x, int y, uint8_t colour) {
        m.vga.plane_mut(x & 3)[static_cast<uint16_t>(page + ROW_BYTES * y + (x >> 2))] = colour;
    }
    void fill_page(uint16_t page, uint8_t colour) {
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < PAGE_BYTES; ++i) m.vga.plane_mut(p)[page + i] = colour;
    }
    // All 328 x 200 pixels of a page, row by row.
    std::vector<uint8_t> page_pixels(uint16_t page) const {
        std::vector<uint8_t> out;
        for (int y = 0; y < PAGE_ROWS; ++y)
            for (int x = 0; x < ROW_BYTES * 4; ++x) out.push_back(pixel(page, x, y));
        return out;
    }

    // "" when two pages' pixels agree, else the first few places where they do not.
    static std::string differences(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
        std::string out;
        int shown = 0;
        for (size_t i = 0; i < got.size() && i < want.size() && shown < 8; ++i)
            if (got[i] != want[i]) {
                out += "(" + std::to_string(i % 328) + "," + std::to_string(i / 328) + "): " + std::to_string(got[i]) +
                       " not " + std::to_string(want[i]) + "; ";
                ++shown;
            }
        if (got.size() != want.size()) out += "sizes differ";
        return out;
    }

    void set_map_mask(uint8_t mask) {
        m.port_out8(0x3C4, 0x02);
        m.port_out8(0x3C5, mask);
    }
    uint8_t map_mask() const { return m.vga.sequencer_reg(2); }

    // VGA memory accesses and port accesses made by f, counted through the machine's access cost.
    uint64_t vram_accesses(const std::function<void()>& f) { return dots(f, sim::AccessCost{1, 0}); }
    uint64_t port_accesses(const std::function<void()>& f) { return dots(f, sim::AccessCost{0, 1}); }

    sim::Machine m;
    sim::MachineScope scope{m};

private:
    uint64_t dots(const std::function<void()>& f, sim::AccessCost cost) {
        m.set_cost(cost);
        const uint64_t before = m.clock.now();
        f();
        m.set_cost(sim::AccessCost{});
        return m.clock.now() - before;
    }

    uint16_t next_pixel_ = 0;
};
