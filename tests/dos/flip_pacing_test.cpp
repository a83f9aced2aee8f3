// The frame rate as a program sees it on DOSBox's emulated PC, and the retrace waits counted in
// it: FLIPPROB.COM times page_flip_in_display, retrace_wait and frames_wait on the PC's timer. The same probe
// on the simulator's raster clock shows that the measurement itself is sound. These check the
// emulated machines' timing as the program observes it, not the speed of our code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "display/pages.h"
#include "platform/sim/machine.h"
#include "tests/dos/dos_test_support.h"
#include "tests/dos/programs/pacing_probe.h"
#include "tools/dos/dosbox_process.h"

namespace {

constexpr double TIMER_HZ = 1193182.0;
constexpr double FRAME_HZ = 70.086;

struct Pacing {
    PacingReadings r{};
    std::string problem;
};

// On its own, without HOST.COM: the host's frame clock would have the timer.
Pacing on_dosbox() {
    Pacing p;
    const ProbeFile f = run_lone_probe("FLIPPROB.COM", "FLIP.BIN", sizeof p.r);
    p.problem = f.problem;
    if (p.problem.empty()) std::memcpy(&p.r, f.bytes.data(), sizeof p.r);
    return p;
}

sim::Machine* g_machine = nullptr;

uint32_t sim_timer() {
    return static_cast<uint32_t>(g_machine->clock.now() * 1193182 / 25175000);
}

Pacing on_simulator() {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.vga.set_unchained_mode();
    g_machine = &machine;
    video_enter();
    Pacing p;
    pacing_probe_run(&sim_timer, p.r);
    g_machine = nullptr;
    return p;
}

void expect_paced_at_70_hz(const Pacing& p, const char* machine) {
    ASSERT_EQ(p.problem, "");
    ASSERT_EQ(p.r.flips, PACING_PROBE_FLIPS);
    const double frame = static_cast<double>(p.r.flip_ticks) / p.r.flips;  // timer ticks per frame
    const double rate = TIMER_HZ / frame;
    ::testing::Test::RecordProperty(std::string(machine) + "_flip_rate_hz", std::to_string(rate));
    std::printf("%s: %u flips in %.4f s, %.3f Hz\n", machine, p.r.flips, p.r.flip_ticks / TIMER_HZ, rate);
    EXPECT_NEAR(rate, FRAME_HZ, FRAME_HZ * 0.01) << machine;

    // A wait that starts where a retrace begins takes whole frames, one for retrace_wait and n for
    // frames_wait(n); from the top of the display the next retrace is less than a frame away.
    EXPECT_NEAR(p.r.retrace_wait_ticks / frame, 1.0, 0.01) << machine;
    const double from_display = p.r.display_wait_ticks / frame;
    EXPECT_GT(from_display, 0.5) << machine;
    EXPECT_LT(from_display, 1.0) << machine;
    for (uint16_t i = 0; i < PACING_PROBE_WAITS; ++i) {
        const double n = pacing_probe_wait_counts[i];
        EXPECT_NEAR(p.r.frames_wait_ticks[i] / frame, n, 0.01 * n) << machine << ": frames_wait(" << n << ")";
    }
}

TEST(FlipPacing, DosboxFlipsAt70HzAndWaitsWholeFrames) {
    SKIP_WITHOUT_DOSBOX();
    expect_paced_at_70_hz(on_dosbox(), "DOSBox");
}

TEST(FlipPacing, TheSimulatorMeasuresTheSameWay) { expect_paced_at_70_hz(on_simulator(), "simulator"); }

}  // namespace
