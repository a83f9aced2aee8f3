#include "tests/dos/programs/vga_probe.h"

#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

// Sources with a different byte in every plane, and where their copies go.
constexpr uint16_t SOURCE = 100;
constexpr uint16_t SOURCES = 8;
constexpr uint16_t BIT_MASK_COPY = 300;
constexpr uint16_t WRITE_MODE_1_COPY = 310;
constexpr uint16_t WORD_FILL = 200;
// Where the modes probe writes: one byte per case.
constexpr uint16_t MODES_AT = 400;
constexpr uint16_t MODES_CASES = 12;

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
        set(GC_INDEX, GC_READ_MAP_SELECT, plane);
        for (uint16_t i = 0; i < count; ++i) record(r, vga_read8(static_cast<uint16_t>(first + i)));
    }
    set(GC_INDEX, GC_READ_MAP_SELECT, 0);
}

}  // namespace

void vga_probe_run(VgaProbeReadings& r) {
    r.count = 0;

    // Map Mask: each source byte goes to the planes of its mask, one mask per source.
    const uint8_t masks[SOURCES] = {0x01, 0x02, 0x04, 0x08, 0x03, 0x0C, 0x05, 0x0F};
    for (uint16_t i = 0; i < SOURCES; ++i) {
        set(SEQ_INDEX, SEQ_MAP_MASK, masks[i]);
        vga_write8(static_cast<uint16_t>(SOURCE + i), static_cast<uint8_t>(0x11 * (i + 1)));
    }
    // Second layer through other masks, so that every plane of every source differs.
    for (uint16_t i = 0; i < SOURCES; ++i) {
        set(SEQ_INDEX, SEQ_MAP_MASK, static_cast<uint8_t>(~masks[i] & 0x0F));
        vga_write8(static_cast<uint16_t>(SOURCE + i), static_cast<uint8_t>(0xA0 + i));
    }
    set(SEQ_INDEX, SEQ_MAP_MASK, 0x0F);
    vga_write16(WORD_FILL, 0xA55A);  // one 16-bit store: two addresses, all planes
    record_planes(r, SOURCE, SOURCES);

    // Latch copy in write mode 0: with Bit Mask 0 every bit comes from the latches the read loaded;
    // a partial Bit Mask mixes the written byte into the latches' bits.
    set(GC_INDEX, GC_BIT_MASK, 0x00);
    (void)vga_read8(SOURCE + 2);
    vga_write8(BIT_MASK_COPY, 0x77);
    set(SEQ_INDEX, SEQ_MAP_MASK, 0x05);
    (void)vga_read8(SOURCE + 5);
    vga_write8(BIT_MASK_COPY + 1, 0x00);
    set(SEQ_INDEX, SEQ_MAP_MASK, 0x0F);
    set(GC_INDEX, GC_BIT_MASK, 0xF0);
    (void)vga_read8(SOURCE + 6);
    vga_write8(BIT_MASK_COPY + 2, 0xFF);
    set(GC_INDEX, GC_BIT_MASK, 0xFF);
    record_planes(r, BIT_MASK_COPY, 3);

    // Write mode 1: each write stores the latches whatever the CPU writes, one byte per read and
    // write, as the programs' page copies do; the second half through a partial Map Mask.
    const uint8_t mode = get(GC_INDEX, GC_MODE);
    set(GC_INDEX, GC_MODE, static_cast<uint8_t>((mode & 0xFC) | 0x01));
    for (uint16_t i = 0; i < SOURCES; ++i) {
        if (i == SOURCES / 2) set(SEQ_INDEX, SEQ_MAP_MASK, 0x09);
        (void)vga_read8(static_cast<uint16_t>(SOURCE + SOURCES - 1 - i));
        vga_write8(static_cast<uint16_t>(WRITE_MODE_1_COPY + i), 0x5A);
    }
    set(SEQ_INDEX, SEQ_MAP_MASK, 0x0F);
    record(r, get(GC_INDEX, GC_MODE));
    set(GC_INDEX, GC_MODE, mode);
    record_planes(r, WRITE_MODE_1_COPY, SOURCES);

    // The CRTC_INDEX's row width and start address read back as written.
    const uint8_t offset = get(CRTC_INDEX, CRTC_OFFSET);
    set(CRTC_INDEX, CRTC_OFFSET, 41);
    set(CRTC_INDEX, CRTC_START_HIGH, 0x12);
    set(CRTC_INDEX, CRTC_START_LOW, 0x34);
    record(r, offset);
    record(r, get(CRTC_INDEX, CRTC_OFFSET));
    record(r, get(CRTC_INDEX, CRTC_START_HIGH));
    record(r, get(CRTC_INDEX, CRTC_START_LOW));
    set(CRTC_INDEX, CRTC_START_HIGH, 0x00);
    set(CRTC_INDEX, CRTC_START_LOW, 0x00);
    set(CRTC_INDEX, CRTC_OFFSET, offset);

    // The registers the operations must leave as they found them.
    record(r, get(SEQ_INDEX, SEQ_MAP_MASK));
    record(r, get(GC_INDEX, GC_BIT_MASK));
    record(r, get(GC_INDEX, GC_MODE));
    record(r, get(GC_INDEX, GC_READ_MAP_SELECT));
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

namespace {
// Loads the latches from source `source`, then writes `value` at MODES_AT + `at` in write mode
// `write_mode`, with the Data Rotate and Bit Mask given.
// The Mode register keeps the 256-colour shift of the unchained mode (bit 6) throughout: the
// display's shift mode is not what is probed, and an adapter shows garbage without it.
constexpr uint8_t SHIFT_256 = 0x40;

void latch_write(uint16_t source, uint16_t at, uint8_t write_mode, uint8_t rotate, uint8_t bit_mask, uint8_t value) {
    set(GC_INDEX, GC_MODE, static_cast<uint8_t>(SHIFT_256 | write_mode));
    set(GC_INDEX, GC_DATA_ROTATE, rotate);
    set(GC_INDEX, GC_BIT_MASK, bit_mask);
    (void)vga_read8(static_cast<uint16_t>(SOURCE + source));
    vga_write8(static_cast<uint16_t>(MODES_AT + at), value);
}

}  // namespace

void vga_probe_modes_run(VgaProbeReadings& r) {
    // Write mode 2: CPU bit p is the colour bit of plane p, through the Bit Mask and the latches.
    latch_write(0, 0, 2, 0x00, 0x3C, 0x05);
    latch_write(1, 1, 2, 0x00, 0xFF, 0x0E);
    // Write mode 3: Set/Reset is the colour; the CPU byte rotated right by 2, ANDed with the Bit
    // Mask, says which pixels take it.
    set(GC_INDEX, GC_SET_RESET, 0x0A);
    latch_write(2, 2, 3, 0x02, 0xF0, 0x5A);
    latch_write(3, 3, 3, 0x00, 0xFF, 0x81);
    // Write mode 0 with Set/Reset enabled for planes 1 and 3: those take Set/Reset's bits (1 in
    // plane 1, 0 in plane 3), the others the rotated CPU byte.
    set(GC_INDEX, GC_SET_RESET, 0x02);
    set(GC_INDEX, GC_ENABLE_SET_RESET, 0x0A);
    latch_write(4, 4, 0, 0x03, 0xFF, 0x81);
    set(GC_INDEX, GC_ENABLE_SET_RESET, 0x00);
    set(GC_INDEX, GC_SET_RESET, 0x00);
    // The logical operations with the latches in write mode 0: AND, OR, XOR, each also through a
    // partial Bit Mask and a rotation.
    for (uint8_t op = 1; op < 4; ++op) {
        latch_write(static_cast<uint16_t>(4 + op), static_cast<uint16_t>(4 + op), 0, static_cast<uint8_t>(op << 3),
                    0xFF, 0xF0);
        latch_write(op, static_cast<uint16_t>(7 + op), 0, static_cast<uint8_t>(op << 3 | 1), 0x0F, 0x3C);
    }
    latch_write(7, 11, 2, 0x18, 0xFF, 0x0F);  // write mode 2 with XOR
    set(GC_INDEX, GC_MODE, SHIFT_256);
    set(GC_INDEX, GC_DATA_ROTATE, 0x00);
    set(GC_INDEX, GC_BIT_MASK, 0xFF);
    record_planes(r, MODES_AT, MODES_CASES);

    // Read mode 1: a bit is 1 where the colour over the planes that count equals Color Compare.
    const uint8_t compares[4][2] = {{0x0F, 0x0F}, {0x01, 0x0F}, {0x01, 0x01}, {0x0A, 0x0A}};
    for (const auto& c : compares) {
        set(GC_INDEX, GC_COLOR_COMPARE, c[0]);
        set(GC_INDEX, GC_COLOR_DONT_CARE, c[1]);
        set(GC_INDEX, GC_MODE, static_cast<uint8_t>(SHIFT_256 | 0x08));
        for (uint16_t i = 0; i < SOURCES; ++i) record(r, vga_read8(static_cast<uint16_t>(SOURCE + i)));
        set(GC_INDEX, GC_MODE, SHIFT_256);
    }
    set(GC_INDEX, GC_COLOR_COMPARE, 0x00);
    set(GC_INDEX, GC_COLOR_DONT_CARE, 0x0F);

    // The DAC keeps 6 bits of each value; the read index gives entries back from where it points,
    // three values an entry, and the write index moves on by the entries written.
    port_out8(DAC_WRITE_INDEX, 250);
    const uint8_t values[12] = {0x00, 0x3F, 0x15, 0x7F, 0x40, 0xC1, 0x2A, 0x01, 0x3E, 0xFF, 0x80, 0x33};
    for (const uint8_t v : values) port_out8(DAC_DATA, v);
    record(r, port_in8(DAC_WRITE_INDEX));
    port_out8(DAC_READ_INDEX, 251);
    for (uint16_t i = 0; i < 9; ++i) record(r, port_in8(DAC_DATA));
    port_out8(DAC_READ_INDEX, 250);
    for (uint16_t i = 0; i < 3; ++i) record(r, port_in8(DAC_DATA));

    record(r, get(GC_INDEX, GC_MODE));
    record(r, get(GC_INDEX, GC_DATA_ROTATE));
    record(r, get(GC_INDEX, GC_BIT_MASK));
}

void probe_record_registers(ProbeReadings& r) {
    probe_record(r, get(GC_INDEX, GC_BIT_MASK));
    probe_record(r, get(GC_INDEX, GC_MODE));
    probe_record(r, get(SEQ_INDEX, SEQ_MAP_MASK));
}

void probe_record_crtc(ProbeReadings& r, uint8_t index) { probe_record(r, get(CRTC_INDEX, index)); }

void probe_record_dac(ProbeReadings& r) {
    port_out8(DAC_READ_INDEX, 0);
    probe_record(r, port_in8(DAC_READ_INDEX));
    for (uint16_t i = 0; i < 768; ++i) probe_record(r, port_in8(DAC_DATA));
    probe_record(r, port_in8(DAC_WRITE_INDEX));
}

void probe_fill_planes(uint16_t first, uint32_t end, uint8_t seed) {
    for (int plane = 0; plane < 4; ++plane) {
        port_out16(SEQ_INDEX, static_cast<uint16_t>((1 << plane) << 8 | SEQ_MAP_MASK));
        for (uint32_t o = first; o < end; ++o)
            vga_write8(static_cast<uint16_t>(o), probe_fill_byte(plane, o, seed));
    }
    port_out16(SEQ_INDEX, static_cast<uint16_t>(0x0F << 8 | SEQ_MAP_MASK));
}
