// What a probe scenario reads back from the adapter, in the order it read it, and the hook through
// which it hands over the planes at its checkpoints. The same scenario runs on DOS, where a
// checkpoint writes the four planes to a file, and in the simulator, where the test copies them.
#pragma once

#include <stdint.h>

constexpr uint16_t PROBE_READINGS = 4096;

struct ProbeReadings {
    uint8_t bytes[PROBE_READINGS];
    uint16_t count;
    uint8_t overflowed;  // more was read than fits: the test refuses the run
};

inline void probe_record(ProbeReadings& r, uint8_t value) {
    if (r.count < PROBE_READINGS) {
        r.bytes[r.count++] = value;
    } else {
        r.overflowed = 1;
    }
}

// Called with the adapter as the scenario left it; the planes are taken whole.
struct ProbeCheckpoint {
    void (*take)(void* context);
    void* context;
};

inline void probe_checkpoint(const ProbeCheckpoint& c) { c.take(c.context); }
