// What the monitor shows: rows from the latched start address, the row width, the DAC.
#include <memory>

#include "platform/sim/machine.h"
#include "tests/vga/vga_fixture.h"

namespace {

using vga_scan_out = VgaFixture;

// A byte that differs between neighbouring addresses, between planes and between 256-byte blocks,
// so a wrong plane, column, row width or start shows.
uint8_t pattern(int plane, unsigned address) {
    return static_cast<uint8_t>(address * 7 + static_cast<unsigned>(plane) * 61 + (address >> 8) * 3);
}

void fill_pattern(sim::Vga& vga) {
    for (int p = 0; p < 4; ++p)
        for (unsigned a = 0; a < 65536; ++a) vga.plane_mut(p)[a] = pattern(p, a);
}

void expect_rows_from(const sim::Frame& f, unsigned start, unsigned row_bytes) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const unsigned address =
                (start + static_cast<unsigned>(y) * row_bytes + static_cast<unsigned>(x >> 2)) & 0xFFFF;
            ASSERT_EQ(f.pixels[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)], pattern(x & 3, address))
                << "pixel " << x << "," << y;
        }
}

TEST_F(vga_scan_out, RowsOf82BytesFromANonZeroStartAddress) {
    fill_pattern(vga);
    crtc(0x13, 0x29);
    crtc(0x0C, 0x40);
    crtc(0x0D, 0x10);
    vga.retrace_start();
    sim::Frame f;
    vga.scan_out(f);
    expect_rows_from(f, 16400, 82);
}

TEST_F(vga_scan_out, HostRowWidthIs80Bytes) {
    fill_pattern(vga);
    sim::Frame f;
    vga.scan_out(f);
    expect_rows_from(f, 0, 80);
}

TEST_F(vga_scan_out, AddressesWrapAt64K) {
    fill_pattern(vga);
    crtc(0x13, 0x29);
    crtc(0x0C, 0xFF);
    crtc(0x0D, 0xC0);
    vga.retrace_start();
    sim::Frame f;
    vga.scan_out(f);
    expect_rows_from(f, 0xFFC0, 82);
}

TEST_F(vga_scan_out, StartAddressTakesEffectOnlyAtRetraceStart) {
    fill_pattern(vga);
    crtc(0x13, 0x29);
    crtc(0x0C, 0x80);
    crtc(0x0D, 0x20);
    sim::Frame f;
    vga.scan_out(f);
    EXPECT_EQ(vga.latched_start_address(), 0);
    expect_rows_from(f, 0, 82);
    vga.retrace_start();
    EXPECT_EQ(vga.latched_start_address(), 0x8020);
    vga.scan_out(f);
    expect_rows_from(f, 0x8020, 82);
}

TEST_F(vga_scan_out, PaletteIsTheDacWidenedToEightBits) {
    vga.write_port(0x3C8, 0);
    for (uint8_t v : std::initializer_list<uint8_t>{0, 1, 32, 63, 16, 47}) vga.write_port(0x3C9, v);
    sim::Frame f;
    vga.scan_out(f);
    const uint8_t expected[] = {0, 4, 130, 255, 65, 190};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.palette[static_cast<size_t>(i)], expected[i]) << "byte " << i;
}

TEST_F(vga_scan_out, PelMaskMasksPixelsBeforeTheLookup) {
    poke(0, 0xF3, 0xF3, 0xF3, 0xF3);
    vga.write_port(0x3C6, 0x0F);
    sim::Frame f;
    vga.scan_out(f);
    EXPECT_EQ(f.pixels[0], 0x03);
    EXPECT_EQ(f.pixels[3], 0x03);
}

// On the whole machine the retrace comes from the raster clock: a start address written during the
// display shows from the frame whose retrace follows, one written inside a retrace from the next.
TEST(vga_machine, StartAddressLatchesAtTheRetraceAfterTheWrite) {
    auto m = std::make_unique<sim::Machine>();
    m->vga.set_unchained_mode();
    m->port_out16(0x3D4, 0x400C);
    m->port_out16(0x3D4, 0x100D);
    const uint64_t retrace1 = sim::RasterClock::retrace_start_time(1);
    m->clock.advance_to(retrace1 - 1);
    EXPECT_EQ(m->vga.latched_start_address(), 0);
    m->clock.advance_to(retrace1);
    EXPECT_EQ(m->vga.latched_start_address(), 0x4010);

    m->port_out16(0x3D4, 0x000C);
    m->port_out16(0x3D4, 0x000D);
    m->clock.advance_to(retrace1 + 100);
    EXPECT_EQ(m->vga.latched_start_address(), 0x4010);
    m->clock.advance_to(sim::RasterClock::retrace_start_time(2));
    EXPECT_EQ(m->vga.latched_start_address(), 0x0000);
}

}  // namespace
