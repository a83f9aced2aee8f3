// The VGA probe on DOSBox's adapter and on the simulated one: the same readings and the same four
// planes, byte for byte, through the latch copies the programs make and through the Graphics
// Controller's other write and read modes and the DAC's read-back.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sim/machine.h"
#include "tests/dos/dos_test_support.h"
#include "tests/dos/programs/vga_probe.h"
#include "tools/dos/dos_run.h"

namespace {

constexpr size_t PLANE = 65536;

struct ProbeResult {
    std::vector<uint8_t> readings;
    std::vector<std::vector<uint8_t>> planes;
};

ProbeResult probe_on_dosbox() {
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / "VGAPROBE.COM";
    run.settings.no_host = true;
    run.collect = {"PROBE.BIN"};
    const DosRunResult r = run_dos_program(run);
    EXPECT_EQ(r.host.end, HostResult::End::Exited) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.host.code, 0);
    ProbeResult p;
    const auto it = r.collected.find("PROBE.BIN");
    if (it == r.collected.end()) return p;
    const std::vector<uint8_t>& b = it->second;
    if (b.size() < 2) return p;
    const size_t count = b[0] | b[1] << 8;
    if (b.size() != 2 + count + 4 * PLANE) return p;
    p.readings.assign(b.begin() + 2, b.begin() + 2 + static_cast<long>(count));
    for (int i = 0; i < 4; ++i) {
        const auto start = b.begin() + static_cast<long>(2 + count + i * PLANE);
        p.planes.emplace_back(start, start + static_cast<long>(PLANE));
    }
    return p;
}

ProbeResult probe_on_simulator() {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.vga.set_unchained_mode();
    VgaProbeReadings readings{};
    vga_probe_run(readings);
    far_probe_run(0x5000, readings);
    vga_probe_modes_run(readings);
    ProbeResult p;
    p.readings.assign(readings.bytes, readings.bytes + readings.count);
    for (int i = 0; i < 4; ++i) {
        const auto plane = machine.vga.plane(i);
        p.planes.emplace_back(plane.begin(), plane.end());
    }
    return p;
}

size_t first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? SIZE_MAX : n;
}

uint8_t at(const ProbeResult& p, int plane, size_t offset) { return p.planes[static_cast<size_t>(plane)][offset]; }

TEST(VgaProbe, DosboxAndTheSimulatedAdapterAgreeByteForByte) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult dos = probe_on_dosbox();
    const ProbeResult sim = probe_on_simulator();
    ASSERT_EQ(dos.planes.size(), 4u) << "VGAPROBE.COM left no complete PROBE.BIN";

    const size_t r = first_difference(dos.readings, sim.readings);
    EXPECT_EQ(r, SIZE_MAX) << "readings differ first at " << r << " of " << dos.readings.size();
    for (int i = 0; i < 4; ++i) {
        const size_t d = first_difference(dos.planes[static_cast<size_t>(i)], sim.planes[static_cast<size_t>(i)]);
        EXPECT_EQ(d, SIZE_MAX) << "plane " << i << " differs first at offset " << d << ": DOSBox 0x" << std::hex
                               << int(at(dos, i, d)) << ", simulator 0x" << int(at(sim, i, d));
    }

    // Pinned independently of either machine, so that a fault both share still shows.
    EXPECT_EQ(at(dos, 0, 100), 0x11);  // Map Mask 1: plane 0 only
    EXPECT_EQ(at(dos, 1, 100), 0xA0);  // the second layer through the complement
    EXPECT_EQ(at(dos, 3, 107), 0x88);  // Map Mask 0x0F
    EXPECT_EQ(at(dos, 0, 200), 0x5A);  // one 16-bit store: low byte first
    EXPECT_EQ(at(dos, 2, 201), 0xA5);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(at(dos, p, 300), p == 2 ? 0x33 : 0xA2) << p;  // Bit Mask 0 copy
    EXPECT_EQ(at(dos, 0, 301), 0xA5);  // partial Map Mask copy: planes 0 and 2 only
    EXPECT_EQ(at(dos, 1, 301), 0x00);
    EXPECT_EQ(at(dos, 2, 301), 0x66);
    EXPECT_EQ(at(dos, 1, 302), 0xF6);  // Bit Mask 0xF0: high nibble written, low from the latch
    EXPECT_EQ(at(dos, 0, 310), 0x88);  // write mode 1 copies of the sources, last first
    EXPECT_EQ(at(dos, 0, 314), 0xA3);  // Map Mask 0x09: planes 0 and 3 only
    EXPECT_EQ(at(dos, 3, 314), 0x44);
    EXPECT_EQ(at(dos, 1, 314), 0x00);
    EXPECT_EQ(at(dos, 3, 317), 0xA0);
    constexpr size_t VGA_READINGS = 4 * 8 + 4 * 3 + 1 + 4 * 8 + 4 + 4;
    ASSERT_GT(dos.readings.size(), VGA_READINGS + 7);
    EXPECT_EQ(dos.readings[4 * 8 + 4 * 3], 0x41);  // the Mode register in write mode 1
    const std::vector<uint8_t> registers(dos.readings.begin() + VGA_READINGS - 8, dos.readings.begin() + VGA_READINGS);
    EXPECT_EQ(registers, (std::vector<uint8_t>{0x28, 41, 0x12, 0x34, 0x0F, 0xFF, 0x40, 0x00}));
    // The far offset after 0xFFFF is offset 0 of the same segment.
    const std::vector<uint8_t> far(dos.readings.begin() + VGA_READINGS, dos.readings.begin() + VGA_READINGS + 7);
    EXPECT_EQ(far, (std::vector<uint8_t>{0xEF, 0xBE, 0x00, 0xEF, 0xBE, 0x34, 0x12}));

    // The modes probe, worked out by hand from the sources' bytes (plane p of source i is 0x11 *
    // (i + 1) where its first mask enabled p, else 0xA0 + i).
    EXPECT_EQ(at(dos, 0, 400), 0x3D);  // write mode 2, colour 5, Bit Mask 0x3C over latch 0x11
    EXPECT_EQ(at(dos, 1, 400), 0x80);
    EXPECT_EQ(at(dos, 2, 400), 0xBC);
    EXPECT_EQ(at(dos, 1, 402), 0xB2);  // write mode 3: colour 0xA where (0x5A ror 2) & 0xF0 = 0x90,
    EXPECT_EQ(at(dos, 0, 402), 0x22);  // latch 0xA2 elsewhere
    EXPECT_EQ(at(dos, 0, 404), 0x30);  // Set/Reset off in plane 0: 0x81 ror 3
    EXPECT_EQ(at(dos, 1, 404), 0xFF);  // Set/Reset 1 in plane 1
    EXPECT_EQ(at(dos, 3, 404), 0x00);  // Set/Reset 0 in plane 3
    EXPECT_EQ(at(dos, 0, 405), 0xA0);  // 0xF0 AND latch 0xA5
    EXPECT_EQ(at(dos, 0, 406), 0xF7);  // 0xF0 OR latch 0x77
    EXPECT_EQ(at(dos, 0, 407), 0x78);  // 0xF0 XOR latch 0x88
    const size_t modes = VGA_READINGS + 7 + 4 * 12;
    ASSERT_EQ(dos.readings.size(), modes + 4 * 8 + 1 + 12 + 3);
    // Colour 0xF over all planes: in source 7 (0x88 in every plane) the pixels of bits 3 and 7.
    EXPECT_EQ(dos.readings[modes + 7], 0x88);
    const std::vector<uint8_t> dac(dos.readings.begin() + static_cast<long>(modes + 32),
                                   dos.readings.begin() + static_cast<long>(modes + 32 + 13));
    EXPECT_EQ(dac, (std::vector<uint8_t>{254, 0x3F, 0x00, 0x01, 0x2A, 0x01, 0x3E, 0x3F, 0x00, 0x33, 0x00, 0x3F, 0x15}));
}

}  // namespace
