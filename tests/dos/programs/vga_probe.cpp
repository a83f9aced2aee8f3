#include "tests/dos/programs/vga_probe.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t GRAPHICS = 0x3CE;
constexpr uint16_t CRTC = 0x3D4;
constexpr uint8_t MAP_MASK = 0x02;
constexpr uint8_t READ_MAP = 0x04;
constexpr uint8_t MODE = 0x05;
constexpr uint8_t BIT_MASK = 0x08;
constexpr uint8_t OFFSET = 0x13;
constexpr uint8_t START_HIGH = 0x0C;
constexpr uint8_t START_LOW = 0x0D;

// Sources with a different byte in every plane, and where their copies go.
constexpr uint16_t SOURCE = 100;
constexpr uint16_t SOURCES = 8;
constexpr uint16_t BIT_MASK_COPY = 300;
constexpr uint16_t WRITE_MODE_1_COPY = 310;
constexpr uint16_t WORD_FILL = 200;

void set(uint16_t port, uint8_t index, uint8_t value) { port_out16(port, static_cast<uint16_t>(value << 8 | index)); }

uint8_t get(uint16_t port, uint8_t index) {
    port_out8(port, index);
    return port_in8(static_cast<uint16_t>(port + 1));
}

void record(VgaProbeReadings& r, uint8_t value) {
    if (r.count < VGA_PROBE_READINGS) r.bytes[r.count++] = value;
}

void record_planes(VgaProbeReadings& r, uint16_t first, uint16_t count) {
    for (uint8_t plane = 0; plane < 4; ++plane) {
        set(GRAPHICS, READ_MAP, plane);
        for (uint16_t i = 0; i < count; ++i) record(r, vga_read8(static_cast<uint16_t>(first + i)));
    }
    set(GRAPHICS, READ_MAP, 0);
}

}  // namespace

void vga_probe_run(VgaProbeReadings& r) {
    r.count = 0;

    // Map Mask: each source byte goes to the planes of its mask, one mask per source.
    const uint8_t masks[SOURCES] = {0x01, 0x02, 0x04, 0x08, 0x03, 0x0C, 0x05, 0x0F};
    for (uint16_t i = 0; i < SOURCES; ++i) {
        set(SEQUENCER, MAP_MASK, masks[i]);
        vga_write8(static_cast<uint16_t>(SOURCE + i), static_cast<uint8_t>(0x11 * (i + 1)));
    }
    // Second layer through other masks, so that every plane of every source differs.
    for (uint16_t i = 0; i < SOURCES; ++i) {
        set(SEQUENCER, MAP_MASK, static_cast<uint8_t>(~masks[i] & 0x0F));
        vga_write8(static_cast<uint16_t>(SOURCE + i), static_cast<uint8_t>(0xA0 + i));
    }
    set(SEQUENCER, MAP_MASK, 0x0F);
    vga_write16(WORD_FILL, 0xA55A);  // one 16-bit store: two addresses, all planes
    record_planes(r, SOURCE, SOURCES);

    // Latch copy in write mode 0: with Bit Mask 0 every bit comes from the latches the read loaded;
    // a partial Bit Mask mixes the written byte into the latches' bits.
    set(GRAPHICS, BIT_MASK, 0x00);
    (void)vga_read8(SOURCE + 2);
    vga_write8(BIT_MASK_COPY, 0x77);
    set(SEQUENCER, MAP_MASK, 0x05);
    (void)vga_read8(SOURCE + 5);
    vga_write8(BIT_MASK_COPY + 1, 0x00);
    set(SEQUENCER, MAP_MASK, 0x0F);
    set(GRAPHICS, BIT_MASK, 0xF0);
    (void)vga_read8(SOURCE + 6);
    vga_write8(BIT_MASK_COPY + 2, 0xFF);
    set(GRAPHICS, BIT_MASK, 0xFF);
    record_planes(r, BIT_MASK_COPY, 3);

    // Write mode 1: each write stores the latches whatever the CPU writes, one byte per read and
    // write, as the programs' page copies do; the second half through a partial Map Mask.
    const uint8_t mode = get(GRAPHICS, MODE);
    set(GRAPHICS, MODE, static_cast<uint8_t>((mode & 0xFC) | 0x01));
    for (uint16_t i = 0; i < SOURCES; ++i) {
        if (i == SOURCES / 2) set(SEQUENCER, MAP_MASK, 0x09);
        (void)vga_read8(static_cast<uint16_t>(SOURCE + SOURCES - 1 - i));
        vga_write8(static_cast<uint16_t>(WRITE_MODE_1_COPY + i), 0x5A);
    }
    set(SEQUENCER, MAP_MASK, 0x0F);
    record(r, get(GRAPHICS, MODE));
    set(GRAPHICS, MODE, mode);
    record_planes(r, WRITE_MODE_1_COPY, SOURCES);

    // The CRTC's row width and start address read back as written.
    const uint8_t offset = get(CRTC, OFFSET);
    set(CRTC, OFFSET, 41);
    set(CRTC, START_HIGH, 0x12);
    set(CRTC, START_LOW, 0x34);
    record(r, offset);
    record(r, get(CRTC, OFFSET));
    record(r, get(CRTC, START_HIGH));
    record(r, get(CRTC, START_LOW));
    set(CRTC, START_HIGH, 0x00);
    set(CRTC, START_LOW, 0x00);
    set(CRTC, OFFSET, offset);

    // The registers the operations must leave as they found them.
    record(r, get(SEQUENCER, MAP_MASK));
    record(r, get(GRAPHICS, BIT_MASK));
    record(r, get(GRAPHICS, MODE));
    record(r, get(GRAPHICS, READ_MAP));
}

void far_probe_run(uint16_t segment, VgaProbeReadings& r) {
    const FarPtr first{segment, 0x0000};
    const FarPtr last{segment, 0xFFFF};
    far_write8(first, 0x00);
    far_write8(far_add(first, 1), 0x00);
    // A word at offset 0xFFFF would be a general protection fault on a 386, so the wrap of the
    // offset is shown byte by byte: 0xEF at the end, 0xBE at offset 0.
    far_write8(last, 0xEF);
    far_write8(far_add(last, 1), 0xBE);
    far_write16(far_add(first, 2), 0x1234);
    record(r, far_read8(last));
    record(r, far_read8(first));
    record(r, far_read8(far_add(first, 1)));  // untouched by the wrapped byte
    const uint16_t word = static_cast<uint16_t>(far_read8(last) | far_read8(far_add(last, 1)) << 8);
    record(r, static_cast<uint8_t>(word));
    record(r, static_cast<uint8_t>(word >> 8));
    const uint16_t plain = far_read16(far_add(first, 2));
    record(r, static_cast<uint8_t>(plain));
    record(r, static_cast<uint8_t>(plain >> 8));
}
