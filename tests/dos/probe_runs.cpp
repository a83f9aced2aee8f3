/*
 * Brings a probe run on DOSBox and one in the simulator to the same form, so that a test can
 * compare them directly: the readings as bytes, and 256 KB of planes for each checkpoint. The
 * DOSBox side takes both from files the program leaves behind, while the simulator side collects
 * the planes through a callback during the scenario. The fill and copy functions build the
 * expected planes in that same layout, from the same probe_fill_byte the probes' header supplies.
 */
#include "tests/dos/probe_runs.h"

#include <cstdio>
#include <memory>

#include "tests/dos/dos_test_support.h"
#include "tests/dos/programs/vga_probe.h"
#include "tools/dos/dos_run.h"

namespace {

constexpr size_t PLANE = 65536;
constexpr size_t PLANES = 4 * PLANE;
// 200 rows of 82 bytes per plane.
constexpr uint16_t PAGE_BYTES = 16400;

// The checkpoint callback gets a single untyped pointer, so this carries both things it needs. It
// owns neither; both must outlive the scenario's run.
struct SimCheckpoints {
    sim::Machine* machine;
    std::vector<Planes>* taken;
};

void take_sim_planes(void* context) {
    auto* c = static_cast<SimCheckpoints*>(context);
    Planes p;
    for (int i = 0; i < 4; ++i) p.insert(p.end(), c->machine->vga.plane(i).begin(), c->machine->vga.plane(i).end());
    c->taken->push_back(std::move(p));
}

}  // namespace

ProbeResult probe_on_dosbox(const std::string& com_name) {
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / com_name;
    run.settings.no_host = true;
    run.collect = {"READ.BIN", "PLANES.BIN"};
    const DosRunResult r = run_dos_program(run);
    ProbeResult p;
    if (r.host.end != HostResult::End::Exited || r.host.code != 0) {
        p.problem = com_name + " did not end with code 0: " + r.host.detail + "\n" + r.dosbox_log;
        return p;
    }
    const auto read = r.collected.find("READ.BIN");
    const auto planes = r.collected.find("PLANES.BIN");
    if (read == r.collected.end() || planes == r.collected.end()) {
        p.problem = com_name + " left no READ.BIN or PLANES.BIN";
        return p;
    }
    const std::vector<uint8_t>& b = read->second;
    // READ.BIN starts with a little-endian count of the bytes that follow, and the size must match
    // exactly: 2C 01 means 300 readings in a 302-byte file. The size test comes first because b[0]
    // and b[1] are read after it. An empty PLANES.BIN passes and gives no checkpoints, so the
    // caller has to check their number.
    if (b.size() < 2 || b.size() != 2u + (b[0] | b[1] << 8) || planes->second.size() % PLANES != 0) {
        p.problem = com_name + " left a truncated READ.BIN or PLANES.BIN";
        return p;
    }
    p.readings.assign(b.begin() + 2, b.end());
    for (size_t at = 0; at < planes->second.size(); at += PLANES)
        p.checkpoints.emplace_back(planes->second.begin() + static_cast<long>(at),
                                   planes->second.begin() + static_cast<long>(at + PLANES));
    return p;
}

ProbeResult probe_on_simulator(const ProbeScenario& scenario) {
    sim::Machine machine;
    // Declared after the machine, so it is destroyed before the machine it refers to.
    sim::MachineScope scope(machine);
    machine.vga.set_unchained_mode();
    ProbeResult p;
    SimCheckpoints context{&machine, &p.checkpoints};
    auto readings = std::make_unique<ProbeReadings>();
    scenario(*readings, ProbeCheckpoint{&take_sim_planes, &context});
    // The readings and checkpoints gathered so far are still returned, so callers must look at
    // problem first.
    if (readings->overflowed) p.problem = "the scenario read more than its readings hold";
    p.readings.assign(readings->bytes, readings->bytes + readings->count);
    return p;
}

std::string planes_difference(const Planes& dosbox, const Planes& simulator) {
    if (dosbox.size() != simulator.size()) return "the plane dumps differ in size";
    size_t count = 0, first = 0;
    for (size_t i = 0; i < dosbox.size(); ++i)
        if (dosbox[i] != simulator[i] && count++ == 0) first = i;
    if (count == 0) return "";
    // Index 82021, for example, is plane 1, offset 16485: page 1, byte 85 of it, so row 1 and x =
    // 3 * 4 + 1 = 13.
    const size_t plane = first / PLANE, offset = first % PLANE;
    const size_t page = offset / PAGE_BYTES, in_page = offset % PAGE_BYTES;
    char text[200];
    std::snprintf(text, sizeof text,
                  "%zu bytes differ; the first in plane %zu at offset %zu (page %zu, row %zu, x %zu): DOSBox %d, "
                  "simulator %d",
                  count, plane, offset, page, in_page / 82, in_page % 82 * 4 + plane, dosbox[first], simulator[first]);
    return text;
}

Planes filled_planes(uint8_t seed) {
    Planes p(PLANES);
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t o = 0; o < PLANE; ++o) p[plane * PLANE + o] = probe_fill_byte(plane, o, seed);
    return p;
}

// page is a byte offset, not a page number, and must be at most 49136 (65536 - 16400); beyond that
// the loop would run into the next plane, or past the end in plane 3.
void fill_page(Planes& p, uint16_t page, uint8_t seed) {
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t o = page; o < uint32_t{page} + PAGE_BYTES; ++o) p[plane * PLANE + o] = probe_fill_byte(plane, o, seed);
}

// Copies upwards byte by byte, so the two pages must not overlap with `to` above `from`: bytes
// already overwritten would be copied again.
void copy_page(Planes& p, uint16_t from, uint16_t to) {
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t i = 0; i < PAGE_BYTES; ++i) p[plane * PLANE + to + i] = p[plane * PLANE + from + i];
}
