// Both programs on DOSBox's two video cards (its S3 default and IBM's VGA) and at two CPU speeds,
// each against the simulator at the port cost that matches it (both_machines.h): the same exit and
// the same trace. The S3 at the faster speed is what every other DOSBox comparison runs on.
#include <gtest/gtest.h>

#include "tests/dos/both_machines.h"

namespace {

struct MachineCase {
    const char* program;
    const char* script;
    int status;
    DosSpeed speed;
};

class DosMachines : public ::testing::TestWithParam<MachineCase> {};

TEST_P(DosMachines, SameExitAndTraceAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const MachineCase& c = GetParam();
    expect_same_run(run_both(c.program, c.script, "", c.speed), c.status);
}

// The menu through an information screen and back, then button 0.
constexpr const char* MENU_CLICKS =
    "0 mouse 160 100\n600 mouse 179 159 left\n602 mouse 179 159\n604 mouse 271 136\n"
    "900 mouse 271 136 left\n902 mouse 271 136\n1100 mouse 94 159 left\n1102 mouse 94 159\n";

// At the slower speed the intro's 128 x 112 frames take DOSBox about a frame to draw, and the
// simulator charges no time for instructions: there the title menu misses retraces the simulator
// does not, so only the scene is compared at both speeds.
INSTANTIATE_TEST_SUITE_P(
    Machines, DosMachines,
    ::testing::Values(MachineCase{"animscene", "", 0, VGA_FAST}, MachineCase{"animscene", "", 0, VGA_SLOWER},
                      MachineCase{"animscene", "", 0, S3_SLOWER}, MachineCase{"titlemenu", MENU_CLICKS, 0, VGA_FAST}),
    [](const auto& tp) { return std::string(tp.param.program) + "_" + tp.param.speed.name; });

}  // namespace
