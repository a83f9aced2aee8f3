// Whole runs with HOST.COM under DOSBox against the simulator: the same requests and callbacks at
// the same frames (segments normalised, see dos_test_support.h), the same exit, the same frames on
// the screen.
//
// DOSBox charges every port access a fixed time (about 0.75 us a write, 1 us a read) whatever its
// CPU speed, as the ISA bus of a real PC does. So the DOS runs go at a CPU speed where instructions
// cost next to nothing, and the simulator charges its port accesses the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/dos/both_machines.h"
#include "tests/dos/dos_test_support.h"
#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"
#include "tools/dos/dos_run.h"
#include "tools/runner/sample_archive.h"

namespace {

TEST(DosHostRun, AnimsceneWholeSceneAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const BothRuns b = run_both("animscene", "");
    expect_same_run(b, 0);
    EXPECT_EQ(b.dos_trace.back().at("ev"), "exit");
}

TEST(DosHostRun, AnimsceneEscEndsTheSceneAtTheSameFrame) {
    SKIP_WITHOUT_DOSBOX();
    const BothRuns b = run_both("animscene", "150 key esc down\n170 key esc up\n");
    expect_same_run(b, 1);
}

// The scripts of the simulator's own scene tests, on both machines. At this speed the set-up takes
// two frames more than with free port accesses, so pass 420 tests Esc at frame 457.
struct SceneScript {
    const char* name;
    const char* script;
    const char* options;
    int status;
};

class DosHostScene : public ::testing::TestWithParam<SceneScript> {};

TEST_P(DosHostScene, SameExitAndTraceAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const SceneScript& c = GetParam();
    expect_same_run(run_both("animscene", c.script, c.options), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DosHostScene,
    ::testing::Values(SceneScript{"esc_held_from_the_start", "0 key esc down\n300 key esc up\n", "", 1},
                      SceneScript{"esc_in_the_last_pass", "456 key esc down\n600 key esc up\n", "", 1},
                      SceneScript{"esc_after_the_last_pass", "457 key esc down\n600 key esc up\n", "", 0},
                      SceneScript{"another_key", "0 key enter down\n100 key 0x39 down\n", "", 0},
                      SceneScript{"no_music", "", " --no-music", 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(DosHostRun, AnimsceneWithTheSceneBlockRefused) {
    SKIP_WITHOUT_DOSBOX();
    expect_same_run(run_both("animscene", "", " --fail-open 0x27E532 --no-music"), 0);
}

// A music block whose length word is 0 is no piece: neither host hands out a MusicHandle.
TEST(DosHostRun, AnimsceneWithAnUnplayableMusicBlock) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    std::vector<uint8_t> archive;
    {
        std::ifstream in(sample_archive_path(), std::ios::binary);
        archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    constexpr size_t MUSIC_BLOCK = 0x15FD11;
    ASSERT_GT(archive.size(), MUSIC_BLOCK + 2);
    archive[MUSIC_BLOCK] = 0;
    archive[MUSIC_BLOCK + 1] = 0;
    std::ofstream(dir / "silent.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    const BothRuns b = run_both("animscene", "", " --play-broken-archive --archive " + (dir / "silent.dat").string());
    expect_same_run(b, 0);
    for (const auto& e : b.dos_trace) EXPECT_NE(e.at("ev") == "request" ? e.at("ax") : "", "0x00bb");
}

// A resident program that makes every BIOS tick take 2.5 ms: the host gives the BIOS its tick in
// the middle of a frame, so the scene still sees every retrace and keeps the simulator's frames.
TEST(DosHostRun, AnimsceneWithASlowBiosTickKeepsTheSimulatorsFrames) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / "ANIMSCEN.COM";
    run.archive = sample_archive_path();
    run.programs = {dos_build_dir() / "SLOWTICK.COM"};
    run.before = {"SLOWTICK.COM"};
    run.settings.trace = true;
    run.settings.input = true;
    run.settings.max_frames = 600;
    run.cycles = 300000;
    const DosRunResult dos = run_dos_program(run);
    ASSERT_EQ(dos.host.end, HostResult::End::Exited) << dos.host.detail << dos.dosbox_log;
    std::ofstream(dir / "dos.jsonl") << dos.trace;
    const BrimResult sim = run_brim("run animscene" + SIM_SPEED + " --trace " + (dir / "sim.jsonl").string());
    ASSERT_EQ(sim.status, 0) << sim.err;
    const auto dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    const auto sim_trace = normalised_trace(read_trace(dir / "sim.jsonl"));
    ASSERT_FALSE(dos_trace.empty());
    EXPECT_EQ(dos_trace, sim_trace) << "DOSBox:\n" << describe(dos_trace) << "simulator:\n" << describe(sim_trace);
}

TEST(DosHostRun, FrameLimitStopsTheRunAtTheSameFrame) {
    SKIP_WITHOUT_DOSBOX();
    const BothRuns b = run_both("animscene", "", " --max-frames 60");
    expect_same_run(b, 3);
    EXPECT_NE(b.dos.err.find("no end after 60 frames"), std::string::npos) << b.dos.err;
}

// The menu driven by the mouse: a click on button 1 opens its information screen, a click on the
// back button closes it, a click on button 0 ends the menu with 0; the space bar held on the
// information screen changes nothing. Only the readings of 0x72 can lead there, so the exit code and the frames of the reactions show that every scripted mouse
// state reached the program, on both machines alike.
TEST(DosHostRun, TitlemenuWithMouseAndKeysAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const std::string script =
        "0 mouse 160 100\n"
        "620 mouse 179 159 left\n"
        "622 mouse 179 159\n"
        "624 mouse 271 136\n"
        "700 key 0x39 down\n"
        "720 key 0x39 up\n"
        "900 mouse 271 136 left\n"
        "902 mouse 271 136\n"
        "1100 mouse 94 159 left\n"
        "1102 mouse 94 159\n";
    const BothRuns b = run_both("titlemenu", script, " --max-frames 3000");
    expect_same_run(b, 0);

    std::vector<int> polls;
    int info_open = -1;
    for (const auto& e : b.dos_trace) {
        if (e.at("ev") != "request") continue;
        const int frame = std::stoi(e.at("frame"));
        if (e.at("ax") == "0x0072") polls.push_back(frame);
        if (e.at("ax") == "0x0012" && e.at("es") == "0x005e" && e.at("dx") == "0x9be8") info_open = frame;
    }
    // Every scripted press and release was polled in its own frame.
    for (const int frame : {620, 622, 900, 902, 1100, 1102})
        EXPECT_TRUE(std::find(polls.begin(), polls.end(), frame) != polls.end()) << "no 0x72 at frame " << frame;
    // The release over button 1 at 622 opens its screen after the menu's fade.
    EXPECT_GT(info_open, 622);
    EXPECT_LT(info_open, 700);
    const int exit_frame = std::stoi(b.dos_trace.back().at("frame"));
    EXPECT_GT(exit_frame, 1102);
    EXPECT_LT(exit_frame, 1200);
}

// The shown page as HOST.COM dumps it at each frame, against the simulator's picture of that frame,
// on both of DOSBox's cards.
class DosHostFrames : public ::testing::TestWithParam<DosSpeed> {};

TEST_P(DosHostFrames, AnimsceneFramesOnTheScreenAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const DosSpeed& speed = GetParam();
    ScratchDir dir;
    const BrimResult dos =
        run_brim("dos run animscene --max-frames 130 --dump-frames " + (dir / "dos").string() + dos_speed(speed));
    EXPECT_EQ(dos.status, 3) << dos.err;
    std::string pngs;
    for (const int frame : {3, 40, 77, 128})
        pngs += " --png " + std::to_string(frame) + "=" + (dir / ("sim_" + std::to_string(frame) + ".png")).string();
    const BrimResult sim = run_brim("run animscene --max-frames 130" + pngs + sim_speed(speed));
    EXPECT_EQ(sim.status, 3) << sim.err;
    for (const int frame : {3, 40, 77, 128}) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", frame);
        const RgbImage a = read_png((dir / "dos" / name).string());
        const RgbImage b = read_png((dir / ("sim_" + std::to_string(frame) + ".png")).string());
        ASSERT_FALSE(a.rgb.empty()) << "no DOSBox dump of frame " << frame;
        ASSERT_FALSE(b.rgb.empty()) << "no simulator picture of frame " << frame;
        size_t differing = 0;
        for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) differing += a.rgb[i] != b.rgb[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, DosHostFrames, ::testing::Values(S3_FAST, VGA_FAST),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
