// The menu buttons' hot spots, edge by edge: a click on a button's first and last column and row
// chooses it, one a pixel beside it chooses nothing; and a press that is let go outside its button
// leaves the next click free.
#include <gtest/gtest.h>

#include "tests/e2e/menu_run.h"

namespace {

constexpr unsigned long INFO_1 = 0x5E9BE8, INFO_2 = 0x5E0FB2;
constexpr int CLICK_PASS = 300;  // the menu is active
// Held, Esc leaves an information screen and then ends the menu.
constexpr int ESC_DOWN = 900, ESC_UP = 1000;

struct EdgeClick {
    std::string name;
    int button;
    int x, y;  // the pointer's tip
    bool inside;
};

void PrintTo(const EdgeClick& c, std::ostream* os) { *os << c.name; }

std::vector<EdgeClick> edge_clicks() {
    std::vector<EdgeClick> out;
    for (int i = 0; i < 3; ++i) {
        const Rect r = button_rect(i);
        const int mx = (r.x0 + r.x1) / 2, my = (r.y0 + r.y1) / 2;
        const std::string b = "button_" + std::to_string(i) + "_";
        out.push_back({b + "first_column", i, r.x0, my, true});
        out.push_back({b + "last_column", i, r.x1, my, true});
        out.push_back({b + "first_row", i, mx, r.y0, true});
        out.push_back({b + "last_row", i, mx, r.y1, true});
        out.push_back({b + "left_of_it", i, r.x0 - 1, my, false});
        out.push_back({b + "right_of_it", i, r.x1 + 1, my, false});
        out.push_back({b + "above_it", i, mx, r.y0 - 1, false});
        out.push_back({b + "below_it", i, mx, r.y1 + 1, false});
    }
    return out;
}

class TitlemenuHotSpotEdges : public ::testing::TestWithParam<EdgeClick> {};

TEST_P(TitlemenuHotSpotEdges, ChooseTheButtonOnlyWhenTheTipIsOnIt) {
    const EdgeClick& c = GetParam();
    Script s;
    s.at(0, mouse_tip_at(c.x, c.y));
    s.at(pass_frame(CLICK_PASS), mouse_tip_at(c.x, c.y, true)).at(pass_frame(CLICK_PASS + 1), mouse_tip_at(c.x, c.y));
    s.at(ESC_DOWN, "key esc down").at(ESC_UP, "key esc up");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.times_opened(INFO_1), c.inside && c.button == 1 ? 1 : 0);
    EXPECT_EQ(r.times_opened(INFO_2), c.inside && c.button == 2 ? 1 : 0);
    // Button 0 ends the menu with 0 at once; otherwise Esc ends it with 1.
    const bool ends_at_once = c.inside && c.button == 0;
    EXPECT_EQ(r.result.status, ends_at_once ? 0 : 1) << r.result.err;
    EXPECT_EQ(r.exit_frame() < ESC_DOWN, ends_at_once) << "exit at frame " << r.exit_frame();
}

INSTANTIATE_TEST_SUITE_P(Cases, TitlemenuHotSpotEdges, ::testing::ValuesIn(edge_clicks()),
                         [](const auto& tp) { return tp.param.name; });

// A press on one button let go outside it, then a click on another: the click chooses.
struct PressThenClick {
    const char* name;
    int pressed, clicked;
    unsigned long opens;
};

void PrintTo(const PressThenClick& c, std::ostream* os) { *os << c.name; }

class TitlemenuDisarm : public ::testing::TestWithParam<PressThenClick> {};

TEST_P(TitlemenuDisarm, AReleaseOutsideFreesTheNextClick) {
    const PressThenClick& c = GetParam();
    const std::string outside = mouse_tip_at(20, 100);
    Script s;
    s.at(pass_frame(CLICK_PASS), over_button(c.pressed, true))
        .at(pass_frame(CLICK_PASS + 1), mouse_tip_at(20, 100, true))
        .at(pass_frame(CLICK_PASS + 2), outside)
        .at(pass_frame(CLICK_PASS + 4), over_button(c.clicked, true))
        .at(pass_frame(CLICK_PASS + 5), over_button(c.clicked));
    s.at(ESC_DOWN, "key esc down").at(ESC_UP, "key esc up");
    const MenuRun r = run_menu(s.text);
    EXPECT_EQ(r.times_opened(INFO_1), c.opens == INFO_1 ? 1 : 0);
    EXPECT_EQ(r.times_opened(INFO_2), c.opens == INFO_2 ? 1 : 0);
    EXPECT_EQ(r.result.status, c.opens == 0 ? 0 : 1) << r.result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, TitlemenuDisarm,
                         ::testing::Values(PressThenClick{"pressed_2_clicked_1", 2, 1, INFO_1},
                                           PressThenClick{"pressed_1_clicked_2", 1, 2, INFO_2},
                                           PressThenClick{"pressed_2_clicked_0", 2, 0, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
