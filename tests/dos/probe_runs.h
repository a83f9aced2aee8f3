// Running a probe scenario on both machines: as its .COM under DOSBox beside HOST.COM (which here
// only starts it), and in the simulator from the same source; and saying where two sets of planes
// part.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/machine.h"
#include "tests/dos/programs/probe_readings.h"

// The four planes, plane 0 first, 64 KB each.
using Planes = std::vector<uint8_t>;

struct ProbeResult {
    std::vector<uint8_t> readings;
    std::vector<Planes> checkpoints;
    std::string problem;  // why the run left no complete result, or ""
};

// Runs build/dos/COM_NAME under DOSBox and reads back READ.BIN and PLANES.BIN.
ProbeResult probe_on_dosbox(const std::string& com_name);

// Runs the scenario on a fresh simulated PC in the mode a host leaves.
using ProbeScenario = std::function<void(ProbeReadings&, const ProbeCheckpoint&)>;
ProbeResult probe_on_simulator(const ProbeScenario& scenario);

// "" when equal; else how many bytes differ and the first of them, with its page, row and x.
std::string planes_difference(const Planes& dosbox, const Planes& simulator);

// Pixel (x, y), x up to 327, of the page at offset `page`.
inline uint8_t page_pixel(const Planes& p, uint16_t page, int x, int y) {
    return p[static_cast<size_t>(x & 3) * 65536 + static_cast<uint16_t>(page + 82 * y + (x >> 2))];
}
inline uint8_t& page_pixel(Planes& p, uint16_t page, int x, int y) {
    return p[static_cast<size_t>(x & 3) * 65536 + static_cast<uint16_t>(page + 82 * y + (x >> 2))];
}

// The planes as probe_fill_planes leaves them everywhere.
Planes filled_planes(uint8_t seed);
// One page of them refilled, as probe_fill_planes does it for a page.
void fill_page(Planes& p, uint16_t page, uint8_t seed);
// Page `from` copied over page `to`, every byte of every plane.
void copy_page(Planes& p, uint16_t from, uint16_t to);
