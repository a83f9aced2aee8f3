// PIT channel 0 past its terminal count in mode 0, as PITPROBE.COM reads it on each emulator.
// HOST.COM's frame clock reads its time there (pit_one_shot.h): an 8253/8254 goes on counting down
// from 0xFFFF, and so does DOSBox 0.74. DOSBox-X (npm's emulators 8.4.2) holds the counter at 0
// until 65536 ticks after the load; HOST.COM finds that out at its start and then gives its clock
// a counter that runs (pit_one_shot.cpp). Should DOSBox-X's counter ever count on, the second test
// says so, and the clock's other path is no longer exercised there.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/dos/dos_test_support.h"
#include "tests/dos/programs/pit_probe.h"
#include "tools/dos/dosbox_process.h"

namespace {

constexpr int FRAME_TICKS = 17024;  // a frame of the 70 Hz mode in PIT ticks

struct PitReadings {
    uint16_t r[PIT_PROBE_READINGS]{};
    std::string problem;

    std::string text() const {
        std::string t = "readings:";
        for (const uint16_t v : r) t += " " + std::to_string(v);
        return t;
    }
};

PitReadings probe_pit(Emulator emulator) {
    PitReadings p;
    const ProbeFile f = run_lone_probe("PITPROBE.COM", "PIT.BIN", sizeof p.r, emulator);
    p.problem = f.problem;
    if (p.problem.empty()) std::memcpy(p.r, f.bytes.data(), sizeof p.r);
    return p;
}

TEST(PitCount, Dosbox074CountsOnPastZeroInMode0) {
    SKIP_WITHOUT_DOSBOX();
    const PitReadings p = probe_pit(Emulator::Dosbox);
    ASSERT_EQ(p.problem, "");
    EXPECT_LE(p.r[0], PIT_PROBE_COUNT) << p.text();
    EXPECT_GT(p.r[0], PIT_PROBE_COUNT - 100) << p.text();
    for (uint16_t i = 1; i < PIT_PROBE_READINGS; ++i) {
        // From one retrace start to the next, modulo the counter's 65536.
        const int fell = static_cast<uint16_t>(p.r[i - 1] - p.r[i]);
        EXPECT_NEAR(fell, FRAME_TICKS, 200) << p.text();
    }
}

TEST(PitCount, DosboxXHoldsTheCounterAtZeroInMode0) {
    SKIP_UNLESS(!dosbox_x_runner().empty(), "DOSBox-X (node and tools/dos/dosbox-x)");
    const PitReadings p = probe_pit(Emulator::DosboxX);
    ASSERT_EQ(p.problem, "");
    EXPECT_LE(p.r[0], PIT_PROBE_COUNT) << p.text();
    EXPECT_GT(p.r[0], PIT_PROBE_COUNT - 100) << p.text();
    for (uint16_t i = 1; i < PIT_PROBE_READINGS; ++i) EXPECT_EQ(p.r[i], 0) << p.text();
}

}  // namespace
