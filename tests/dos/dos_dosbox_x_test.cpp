// DOSBox-X (npm's emulators, headless in Node) as a second reference: the same HOST.COM, programs,
// archive and scripts as under DOSBox, against the simulator at the port cost that matches DOSBox
// at this speed: the same exit, trace and frames, with the music and without.
//
// Its PIT holds channel 0 at 0 past a mode 0 terminal count where an 8253/8254 counts on
// (pit_count_test.cpp); HOST.COM finds that out at its start and runs its clock on a counter that
// counts (pit_one_shot.h). Before it did, each of the music's eight ticks a frame made the next
// interrupt later by as long as the one before had run; where the music wrote much to the chip
// the retrace's interrupt came after the retrace had ended (40 times in the scene, from frame 6
// on) and waited a whole frame for the next one, and the scene ended at frame 484, not 490.
#include <gtest/gtest.h>

#include "tests/dos/both_machines.h"
#include "tests/e2e/png_reader.h"
#include "tools/dos/dosbox_process.h"

namespace {

#define SKIP_WITHOUT_DOSBOX_X() SKIP_UNLESS(!dosbox_x_runner().empty(), "DOSBox-X (node and tools/dos/dosbox-x)")

// DOSBox-X charges a port access more than DOSBox does at the same speed: port costs of 20 to 29
// give its traces, where DOSBox's fit 14 to 19.
const std::string DOSBOX_X = " --emulator dosbox-x --cycles 200000";
const std::string DOSBOX_X_SIM_SPEED = " --port-cost 22";

BothRuns run_on_dosbox_x(const std::string& program, const std::string& script, const std::string& options) {
    ScratchDir dir;
    std::ofstream(dir / "input.txt") << script;
    const std::string common = " --input " + (dir / "input.txt").string() + options;
    BothRuns b;
    b.dos = run_brim("dos run " + program + common + DOSBOX_X + " --trace " + (dir / "x.jsonl").string());
    b.sim = run_brim("run " + program + common + DOSBOX_X_SIM_SPEED + " --trace " + (dir / "sim.jsonl").string());
    b.dos_trace = normalised_trace(read_trace(dir / "x.jsonl"));
    b.sim_trace = normalised_trace(read_trace(dir / "sim.jsonl"));
    return b;
}

TEST(DosboxX, TitlemenuThroughAnInformationScreenAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX_X();
    const BothRuns b = run_on_dosbox_x("titlemenu",
                                       "0 mouse 160 100\n600 mouse 179 159 left\n602 mouse 179 159\n604 mouse 271 136\n"
                                       "900 mouse 271 136 left\n902 mouse 271 136\n1100 mouse 94 159 left\n"
                                       "1102 mouse 94 159\n",
                                       "");
    expect_same_run(b, 0);
}

TEST(DosboxX, TitlemenuEscInTheIntroAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX_X();
    expect_same_run(run_on_dosbox_x("titlemenu", "60 key esc down\n70 key esc up\n", ""), 1);
}

TEST(DosboxX, AnimsceneWithoutMusicAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX_X();
    expect_same_run(run_on_dosbox_x("animscene", "", " --no-music"), 0);
}

TEST(DosboxX, AnimsceneWithMusicAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX_X();
    expect_same_run(run_on_dosbox_x("animscene", "", ""), 0);
}

// The frames shown, with the music's ticks interleaved with the retraces and without them.
class DosboxXFrames : public ::testing::TestWithParam<const char*> {};

TEST_P(DosboxXFrames, AnimsceneFramesOnTheScreenAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX_X();
    ScratchDir dir;
    const std::string options = std::string(" --max-frames 130") + GetParam();
    const BrimResult x = run_brim("dos run animscene" + options + " --dump-frames " + (dir / "x").string() + DOSBOX_X);
    EXPECT_EQ(x.status, 3) << x.err;
    std::string pngs;
    for (const int frame : {3, 40, 77, 128})
        pngs += " --png " + std::to_string(frame) + "=" + (dir / ("sim_" + std::to_string(frame) + ".png")).string();
    const BrimResult sim = run_brim("run animscene" + options + pngs + DOSBOX_X_SIM_SPEED);
    EXPECT_EQ(sim.status, 3) << sim.err;
    for (const int frame : {3, 40, 77, 128}) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", frame);
        const RgbImage a = read_png((dir / "x" / name).string());
        const RgbImage c = read_png((dir / ("sim_" + std::to_string(frame) + ".png")).string());
        ASSERT_FALSE(a.rgb.empty()) << "no DOSBox-X dump of frame " << frame;
        ASSERT_EQ(a.rgb.size(), c.rgb.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.rgb.size(); ++i) differing += a.rgb[i] != c.rgb[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(MusicOnAndOff, DosboxXFrames, ::testing::Values("", " --no-music"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == 0 ? "WithMusic" : "WithoutMusic");
                         });

}  // namespace
