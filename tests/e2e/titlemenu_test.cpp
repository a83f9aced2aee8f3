// The title menu, whole, through the command: its requests, its keys, its clicks and its exits,
// with the trace as the reference.
#include <gtest/gtest.h>

#include "tests/e2e/menu_run.h"

namespace {

constexpr unsigned long DIRECTORY = 0x261686, PALETTE = 0x268AB0, TITLE = 0x275900, MENU_SPRITES = 0x2F6F4C;
constexpr unsigned long INFO_1 = 0x5E9BE8, INFO_2 = 0x5E0FB2;
constexpr unsigned long BUTTON_IMAGES[3] = {0x61C670, 0x61CFDE, 0x61BD02};
constexpr unsigned long intro_frame(int i) { return 0x287464 + 14356ul * i; }

constexpr int LAST_ANIMATION_PASS = 190;  // the three animations are done after it
constexpr int FIRST_ACTIVE_PASS = 259;    // the buttons are on every page, their hot spots work
constexpr int FADE_FRAMES = 33;

// A click: the left button down over the place in one pass, up in the pass after.
Script& click(Script& s, int pass, const std::string& over_down, const std::string& over_up) {
    return s.at(pass_frame(pass), over_down).at(pass_frame(pass + 1), over_up);
}

TEST(Titlemenu, RequestsOfTheNormalPathInOrder) {
    const MenuRun r = run_menu(Script().at(keys_frame(300), "key enter down").text);
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.result.out, "");

    std::vector<std::string> head;
    for (size_t i = 0; i < 5 && i < r.trace.size(); ++i) head.push_back(r.trace[i].at("ax"));
    EXPECT_EQ(head, (std::vector<std::string>{"0x0063", "0x0077", "0x0073", "0x0083", "0x0012"}));
    EXPECT_EQ(r.trace[1].at("bx"), "0x0001");

    std::vector<unsigned long> blocks{DIRECTORY, PALETTE};
    for (int twice = 0; twice < 2; ++twice)
        for (int i = 0; i < 20; ++i) blocks.push_back(intro_frame(i));
    blocks.insert(blocks.end(), {TITLE, MENU_SPRITES, BUTTON_IMAGES[0], BUTTON_IMAGES[1], BUTTON_IMAGES[2]});
    EXPECT_EQ(r.opened(), blocks);

    // One mouse poll between the directory and the palette, at object creation.
    const auto polls = r.frames_of("0x0072");
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(polls.front(), r.frames_of("0x0012")[1]);
    // Then one a pass, every pass one frame.
    ASSERT_EQ(polls.size(), 301u);
    for (int k = 1; k <= 300; ++k) ASSERT_EQ(polls[k], pass_frame(k)) << "pass " << k;

    // What goes where: lengths and destinations of the reads.
    std::vector<std::pair<std::string, std::string>> reads;
    for (const auto& e : r.trace)
        if (e.at("ev") == "request" && e.at("ax") == "0x0015") reads.emplace_back(e.at("cx"), e.at("di"));
    ASSERT_EQ(reads.size(), blocks.size());
    const std::string shared = r.trace[5].at("ds");
    EXPECT_EQ(reads[0], std::make_pair(std::string("0x0138"), std::string("0xc404")));
    EXPECT_EQ(reads[1].first, "0x0300");
    for (int i = 2; i < 42; ++i) EXPECT_EQ(reads[i], std::make_pair(std::string("0x3800"), std::string("0x8c04")));
    EXPECT_EQ(reads[42], std::make_pair(std::string("0x8c04"), std::string("0x0000")));
    EXPECT_EQ(reads[43], std::make_pair(std::string("0x3800"), std::string("0x8c04")));
    for (int i = 44; i < 47; ++i) EXPECT_EQ(reads[i], std::make_pair(std::string("0x0964"), std::string("0x0000")));

    EXPECT_EQ(r.trace[r.trace.size() - 2].at("ax"), "0x0077");
    EXPECT_EQ(r.trace[r.trace.size() - 2].at("bx"), "0x0001");
    EXPECT_EQ(r.trace.back().at("ev"), "exit");
    EXPECT_EQ(r.exit_frame(), keys_frame(300) + FADE_FRAMES);
}

TEST(Titlemenu, TheButtonImagesAreReadInThePassBeforeTheMenuIsActive) {
    const MenuRun r = run_menu(Script().at(keys_frame(300), "key enter down").text);
    const auto opens = r.frames_of("0x0012");
    ASSERT_EQ(opens.size(), 47u);
    // Pass 258's frame is shown at the frame after its poll; the images go into the page drawn next.
    for (int i = 44; i < 47; ++i) EXPECT_EQ(opens[i], pass_frame(FIRST_ACTIVE_PASS - 1) + 1);
}

// Where Esc or Enter comes, and what ends the run then.
struct KeyCase {
    const char* name;
    std::string script;
    int status;
    int menu_passes;  // mouse polls after object creation
    int intro_reads;  // intro frame blocks opened, the reading pass included
};

class TitlemenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TitlemenuKeys, EndTheSequenceWhereTheyMayAndNowhereElse) {
    const KeyCase& c = GetParam();
    const MenuRun r = run_menu(c.script);
    EXPECT_EQ(r.result.status, c.status) << r.result.err;
    EXPECT_EQ(r.polls_after(3), c.menu_passes);
    int intro = 0;
    for (int i = 0; i < 20; ++i) intro += r.times_opened(intro_frame(i));
    EXPECT_EQ(intro, c.intro_reads);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back().at("ev"), "exit");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlemenuKeys,
    ::testing::Values(
        // Held through the reading pass, Esc is seen once intro frame 0 has been shown.
        KeyCase{"esc_held_from_the_start", Script().at(0, "key esc down").at(100, "key esc up").text, 1, 0, 21},
        KeyCase{"esc_in_the_intro", Script().at(60, "key esc down").at(70, "key esc up").text, 1, 0, 27},
        KeyCase{"esc_in_the_pause", Script().at(250, "key esc down").at(260, "key esc up").text, 1, 0, 40},
        // Pressed while the title fades in and still held, Esc ends the first pass of the menu.
        KeyCase{"esc_in_the_fade", Script().at(300, "key esc down").at(400, "key esc up").text, 1, 1, 40},
        KeyCase{"esc_in_the_animations", Script().at(keys_frame(50), "key esc down").at(900, "key esc up").text, 1,
                50, 40},
        KeyCase{"enter_in_the_animations", Script().at(keys_frame(120), "key enter down").text, 0, 120, 40},
        // Nothing but Esc counts before the menu; Enter held on counts in the menu's first pass.
        KeyCase{"enter_held_from_the_intro", Script().at(60, "key enter down").text, 0, 1, 40},
        KeyCase{"enter_tapped_in_the_intro",
                Script().at(60, "key enter down").at(70, "key enter up").at(keys_frame(30), "key enter down").text, 0,
                30, 40},
        KeyCase{"esc_and_enter_count_as_enter",
                Script().at(keys_frame(40), "key esc down").at(keys_frame(40), "key enter down").at(900, "key esc up").text,
                0, 40, 40},
        KeyCase{"esc_in_the_active_menu", Script().at(keys_frame(400), "key esc down").at(900, "key esc up").text, 1,
                400, 40}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Titlemenu, TheExitWaitsForTheReleaseOfEsc) {
    const MenuRun r = run_menu(Script().at(keys_frame(100), "key esc down").at(2000, "key esc up").text);
    EXPECT_EQ(r.result.status, 1);
    // The video is handed back and the host told at once; the program ends only at the release.
    EXPECT_EQ(r.frames_of("0x0077").back(), keys_frame(100) + FADE_FRAMES);
    EXPECT_EQ(r.exit_frame(), 2000);
}

TEST(Titlemenu, AClickOnButtonZeroHidesThePointerWaitsAndFadesBeforeZero) {
    Script s;
    s.at(0, over_button(0));
    click(s, 300, over_button(0, true), over_button(0));
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.polls_after(3), 301);
    // The pass's own frame, one more frame without the pointer, 7 retraces, the fade.
    EXPECT_EQ(r.exit_frame(), keys_frame(301) + 1 + 7 + FADE_FRAMES);
    EXPECT_EQ(r.times_opened(INFO_1) + r.times_opened(INFO_2), 0);
}

TEST(Titlemenu, ClicksDuringTheAnimationsDoNothing) {
    Script s;
    click(s, 100, over_button(1, true), over_button(1));
    click(s, 200, over_button(0, true), over_button(0));
    s.at(keys_frame(230), "key enter down");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.result.status, 0);
    EXPECT_EQ(r.polls_after(3), 230);
    EXPECT_EQ(r.times_opened(INFO_1), 0);
}

// Which passes a click may come in: the hot spots work from pass 259 on, although the pointer shows
// only from pass 269.
struct ClickCase {
    int press_pass;
    bool opens;
};

class TitlemenuFirstClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TitlemenuFirstClicks, WorkFromTheFirstActivePass) {
    Script s;
    click(s, GetParam().press_pass, over_button(1, true), over_button(1));
    s.at(2500, "key esc down").at(3000, "key esc up");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.times_opened(INFO_1), GetParam().opens ? 1 : 0);
    EXPECT_EQ(r.result.status, 1) << r.result.err;
}

INSTANTIATE_TEST_SUITE_P(Passes, TitlemenuFirstClicks,
                         ::testing::Values(ClickCase{FIRST_ACTIVE_PASS - 2, false}, ClickCase{FIRST_ACTIVE_PASS - 1, false},
                                           ClickCase{FIRST_ACTIVE_PASS, true}, ClickCase{FIRST_ACTIVE_PASS + 5, true}),
                         [](const auto& tp) { return "press_in_pass_" + std::to_string(tp.param.press_pass); });

// Presses and releases over the buttons and between them.
struct PressCase {
    const char* name;
    std::string down_over, held_over, up_over;
    unsigned long opens;  // 0: nothing chosen
};

class TitlemenuPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(TitlemenuPresses, ChooseTheButtonReleasedOverOnlyIfItWasArmed) {
    const PressCase& c = GetParam();
    Script s;
    s.at(pass_frame(300), c.down_over).at(pass_frame(301), c.held_over).at(pass_frame(303), c.up_over);
    // Held, Esc leaves an information screen and then ends the menu.
    s.at(1500, "key esc down").at(2000, "key esc up");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.times_opened(INFO_1), c.opens == INFO_1 ? 1 : 0);
    EXPECT_EQ(r.times_opened(INFO_2), c.opens == INFO_2 ? 1 : 0);
    EXPECT_EQ(r.result.status, 1) << r.result.err;
    EXPECT_EQ(r.exit_frame(), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlemenuPresses,
    ::testing::Values(
        PressCase{"down_outside_carried_onto_1", mouse_tip_at(20, 100, true), over_button(1, true), over_button(1),
                  INFO_1},
        PressCase{"down_on_0_released_on_1", over_button(0, true), over_button(1, true), over_button(1), 0},
        PressCase{"down_on_2_released_outside", over_button(2, true), mouse_tip_at(20, 100, true),
                  mouse_tip_at(20, 100), 0},
        PressCase{"down_on_2_out_and_back", over_button(2, true), mouse_tip_at(20, 100, true), over_button(2), INFO_2},
        PressCase{"right_button_plays_no_part", over_button(1) + " right", over_button(1) + " right", over_button(1),
                  0},
        // The hot spot is tested with the pointer's tip: its anchor over the button is not enough.
        PressCase{"tip_just_below_button_1", mouse_tip_at(185, 175, true), mouse_tip_at(185, 175, true),
                  mouse_tip_at(185, 175), 0},
        PressCase{"tip_on_the_last_row_of_button_1", mouse_tip_at(185, 174, true), mouse_tip_at(185, 174, true),
                  mouse_tip_at(185, 174), INFO_1}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The information screens: opened by a click, left by the back button or by Esc, then the title
// and the buttons are read and drawn again and the menu goes on.
struct InfoCase {
    const char* name;
    int button;
    bool by_esc;
};

class TitlemenuInfoScreens : public ::testing::TestWithParam<InfoCase> {};

TEST_P(TitlemenuInfoScreens, OpenAndLeadBackToTheMenu) {
    const InfoCase& c = GetParam();
    Script s;
    click(s, 300, over_button(c.button, true), over_button(c.button));
    s.at(pass_frame(302), over_back());
    if (c.by_esc) {
        s.at(1000, "key esc down").at(1003, "key esc up");
    } else {
        s.at(1000, over_back(true)).at(1002, over_back());
    }
    s.at(1300, "key enter down");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.result.status, 0) << r.result.err;

    const unsigned long info = c.button == 1 ? INFO_1 : INFO_2;
    std::vector<unsigned long> after_menu_sprites;
    bool seen = false;
    for (unsigned long o : r.opened()) {
        if (seen) after_menu_sprites.push_back(o);
        seen = seen || o == MENU_SPRITES;
    }
    const std::vector<unsigned long> expected{BUTTON_IMAGES[0], BUTTON_IMAGES[1], BUTTON_IMAGES[2], info,
                                              TITLE,            BUTTON_IMAGES[0], BUTTON_IMAGES[1], BUTTON_IMAGES[2]};
    EXPECT_EQ(after_menu_sprites, expected);

    // The information screen polls the mouse once a frame until it is left.
    const auto polls = r.frames_of("0x0072");
    const int info_open = r.frames_of("0x0012")[47];
    int info_passes = 0, last_info_poll = 0;
    for (int f : polls)
        if (f > info_open && f <= 1003) {
            ++info_passes;
            last_info_poll = f;
        }
    EXPECT_GT(info_passes, 250);
    // Esc is tested after the pass's frame, the back button at its poll.
    EXPECT_EQ(last_info_poll, c.by_esc ? 999 : 1002);
    // Back in the menu, its passes go on until Enter.
    EXPECT_EQ(r.exit_frame(), 1300 + FADE_FRAMES);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitlemenuInfoScreens,
                         ::testing::Values(InfoCase{"button_1_back_by_click", 1, false},
                                           InfoCase{"button_1_back_by_esc", 1, true},
                                           InfoCase{"button_2_back_by_click", 2, false},
                                           InfoCase{"button_2_back_by_esc", 2, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Titlemenu, EscStillHeldAfterLeavingAnInformationScreenEndsWithOne) {
    Script s;
    click(s, 300, over_button(2, true), over_button(2));
    s.at(1000, "key esc down").at(1500, "key esc up");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.result.status, 1);
    // The title and the buttons come back, then one pass of the menu sees Esc.
    const int back = r.frames_of("0x0012").back();
    EXPECT_EQ(r.polls_after(back), 1);
    EXPECT_EQ(r.exit_frame(), 1500);
}

TEST(Titlemenu, ClickingTheBackButtonTwiceVisitsTheScreenTwice) {
    Script s;
    click(s, 300, over_button(1, true), over_button(1));
    s.at(1000, over_back(true)).at(1002, over_back());
    click(s, 1250 - 321, over_button(1, true), over_button(1));
    s.at(1700, over_back(true)).at(1702, over_back());
    s.at(2000, "key enter down");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.result.status, 0);
    EXPECT_EQ(r.times_opened(INFO_1), 2);
    EXPECT_EQ(r.times_opened(TITLE), 3);
}

// A block the host refuses: the buffer's previous content is drawn, and the run ends as usual.
class TitlemenuRefusedBlock : public ::testing::TestWithParam<unsigned long> {};

TEST_P(TitlemenuRefusedBlock, ChangesNothingButWhatIsDrawn) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "0x%lX", GetParam());
    Script s;
    click(s, 300, over_button(1, true), over_button(1));
    s.at(1000, over_back(true)).at(1002, over_back());
    s.at(1300, "key enter down");
    const MenuRun r = run_menu(s.text, std::string("--fail-open ") + offset);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.exit_frame(), 1300 + FADE_FRAMES);
    // Each refused open is a lone 0x12; every other block is read whole.
    int refused = 0;
    for (size_t i = 0; i + 1 < r.trace.size(); ++i)
        if (r.trace[i].at("ax") == "0x0012" && r.trace[i + 1].at("ax") != "0x0015") ++refused;
    EXPECT_EQ(refused, r.times_opened(GetParam()));
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, TitlemenuRefusedBlock,
                         ::testing::Values(DIRECTORY, PALETTE, intro_frame(0), intro_frame(19), TITLE, MENU_SPRITES,
                                           BUTTON_IMAGES[0], BUTTON_IMAGES[2], INFO_1),
                         [](const auto& tp) {
                             char name[24];
                             std::snprintf(name, sizeof name, "block_%lx", tp.param);
                             return std::string(name);
                         });

// A menu waiting for a user that a script never gives: the run stops one minute of machine time
// after the last event, unless --max-frames comes first.
struct StopCase {
    const char* name;
    std::string script;
    std::string options;
    int stopped_at;
    const char* says;
};

class TitlemenuUnattended : public ::testing::TestWithParam<StopCase> {};

TEST_P(TitlemenuUnattended, StopsWithStatusThree) {
    const StopCase& c = GetParam();
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << c.script;
    const BrimResult r = run_brim("run titlemenu --input " + (dir / "in.txt").string() + " " + c.options);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at frame " + std::to_string(c.stopped_at) + " "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlemenuUnattended,
    ::testing::Values(StopCase{"no_events", "", "", 4201, "waits for input that never comes"},
                      StopCase{"after_the_last_event", "5000 mouse 10 10\n", "", 9201, "waits for input that never comes"},
                      StopCase{"max_frames_first", "5000 mouse 10 10\n", "--max-frames 1000", 1001, "--max-frames"},
                      StopCase{"input_limit_first", "", "--max-frames 5000", 4201, "waits for input that never comes"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
