// The title menu under DOSBox with HOST.COM against the simulator: the same scripts give the same
// exit and the same trace, and the shown frame at every mouse poll of a run through both
// information screens (the second left by Esc with its back button held) is the simulator's, pixel
// for pixel.
//
// At this port cost the menu's pass k polls the mouse at frame 323 + k; the scripts' events lie
// well inside the phases they aim at.
#include <gtest/gtest.h>

#include "tests/dos/both_machines.h"
#include "tests/e2e/png_reader.h"

namespace {

struct MenuScript {
    const char* name;
    const char* script;
    const char* options;
    int status;
};

class DosTitlemenu : public ::testing::TestWithParam<MenuScript> {};

TEST_P(DosTitlemenu, SameExitAndTraceAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const MenuScript& c = GetParam();
    expect_same_run(run_both("titlemenu", c.script, c.options), c.status);
}

// Tip of the pointer over button 0 (100, 160), button 1 (185, 160), button 2 (270, 160), the back
// button (277, 137), and outside everything (20, 100): the anchor is 6 left and 1 up of it.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DosTitlemenu,
    ::testing::Values(
        MenuScript{"esc_held_from_the_start", "0 key esc down\n100 key esc up\n", "", 1},
        MenuScript{"esc_in_the_intro", "60 key esc down\n70 key esc up\n", "", 1},
        MenuScript{"esc_in_the_pause", "250 key esc down\n260 key esc up\n", "", 1},
        MenuScript{"enter_in_the_animations", "0 mouse 94 159\n450 key enter down\n", "", 0},
        MenuScript{"click_on_button_0", "0 mouse 94 159\n650 mouse 94 159 left\n652 mouse 94 159\n", "", 0},
        MenuScript{"press_outside_carried_onto_button_1",
                   "620 mouse 14 99 left\n622 mouse 179 159 left\n624 mouse 179 159\n"
                   "1000 key esc down\n1003 key esc up\n1200 key enter down\n",
                   "", 0},
        MenuScript{"press_on_0_released_on_1",
                   "620 mouse 94 159 left\n622 mouse 179 159 left\n624 mouse 179 159\n700 key enter down\n", "", 0},
        MenuScript{"esc_held_after_button_2s_screen",
                   "620 mouse 264 159 left\n622 mouse 264 159\n1000 key esc down\n1400 key esc up\n", "", 1},
        MenuScript{"refused_title_and_information_blocks",
                   "620 mouse 179 159 left\n622 mouse 179 159\n624 mouse 271 136\n"
                   "1000 mouse 271 136 left\n1002 mouse 271 136\n1200 key enter down\n",
                   " --fail-open 0x275900 --fail-open 0x5E9BE8", 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Press and release at one frame, between two polls: HOST.COM keeps the click as the simulator's
// host does, and button 1 opens its information screen on both machines.
TEST(DosTitlemenuQuickClick, BetweenTwoPollsOpensTheInformationScreenAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    const BothRuns b = run_both("titlemenu",
                                "620 mouse 179 159 left\n620 mouse 179 159\n"
                                "1000 key esc down\n1003 key esc up\n1200 key enter down\n");
    expect_same_run(b, 0);
    int info_opened = 0;
    for (const auto& e : b.dos_trace)
        if (e.at("ev") == "request" && e.at("ax") == "0x0012" && e.at("es") == "0x005e" && e.at("dx") == "0x9be8")
            ++info_opened;
    EXPECT_EQ(info_opened, 1) << describe(b.dos_trace);
}

TEST(DosTitlemenuFrames, AtEveryMousePollThroughBothInformationScreensAsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    std::ofstream(dir / "input.txt") << "0 mouse 160 100\n"
                                        "600 mouse 179 159 left\n602 mouse 179 159\n604 mouse 271 136\n"
                                        "900 mouse 271 136 left\n902 mouse 271 136\n"
                                        "1100 mouse 264 159 left\n1102 mouse 264 159\n"
                                        // left by Esc with the back button held: no highlight after
                                        "1390 mouse 271 136 left\n1400 key esc down\n1403 key esc up\n"
                                        "1550 mouse 94 159 left\n1552 mouse 94 159\n";
    const std::string input = " --input " + (dir / "input.txt").string();
    const BrimResult dos = run_brim("dos run titlemenu" + input + DOS_SPEED + " --dump-frames " + (dir / "dos").string() +
                                    " --dump-at-mouse --trace " + (dir / "dos.jsonl").string());
    ASSERT_EQ(dos.status, 0) << dos.err;
    std::vector<int> polls;
    for (const auto& e : read_trace(dir / "dos.jsonl"))
        if (e.at("ev") == "request" && e.at("ax") == "0x0072") polls.push_back(std::stoi(e.at("frame")));
    ASSERT_GT(polls.size(), 900u);

    std::string pngs;
    for (int f : polls) pngs += " --png " + std::to_string(f) + "=" + (dir / ("sim_" + std::to_string(f) + ".png")).string();
    const BrimResult sim = run_brim("run titlemenu" + input + SIM_SPEED + pngs);
    ASSERT_EQ(sim.status, 0) << sim.err;

    int compared = 0;
    for (int f : polls) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", f);
        const RgbImage a = read_png((dir / "dos" / name).string());
        const RgbImage b = read_png((dir / ("sim_" + std::to_string(f) + ".png")).string());
        ASSERT_FALSE(a.rgb.empty()) << "no DOSBox dump of frame " << f;
        ASSERT_FALSE(b.rgb.empty()) << "no simulator picture of frame " << f;
        ASSERT_EQ(a.rgb.size(), b.rgb.size());
        size_t differing = 0;
        for (size_t i = 0; i < a.rgb.size(); ++i) differing += a.rgb[i] != b.rgb[i];
        ASSERT_EQ(differing, 0u) << "frame " << f;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(polls.size()));
}

}  // namespace
