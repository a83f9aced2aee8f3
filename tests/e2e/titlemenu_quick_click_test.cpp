// A click whose press and release both fall between two of the menu's mouse polls: the host keeps
// it, so the menu sees the button down at its next poll and up at the one after, exactly as it
// sees a click held from one of those polls to the other; button 1 opens its information screen.
#include <gtest/gtest.h>

#include "tests/e2e/menu_run.h"

namespace {

constexpr unsigned long INFO_1 = 0x5E9BE8;

struct QuickClick {
    const char* name;
    std::string quick;  // the click, press and release between two polls
    std::string held;   // the click held from the poll after the press to the poll after that
    std::string options;
};

void PrintTo(const QuickClick& c, std::ostream* os) { *os << c.name; }

// Esc leaves the information screen, Enter ends the menu.
const std::string THEN_LEAVE = Script().at(1000, "key esc down").at(1003, "key esc up").at(1300, "key enter down").text;

class TitlemenuQuickClick : public ::testing::TestWithParam<QuickClick> {};

TEST_P(TitlemenuQuickClick, OpensTheInformationScreenAsAHeldClickDoes) {
    const QuickClick& c = GetParam();
    const MenuRun held = run_menu(c.held + THEN_LEAVE, c.options);
    const MenuRun quick = run_menu(c.quick + THEN_LEAVE, c.options);
    ASSERT_EQ(held.result.status, 0) << held.result.err;
    ASSERT_EQ(held.times_opened(INFO_1), 1);
    EXPECT_EQ(quick.result.status, 0) << quick.result.err;
    EXPECT_EQ(quick.times_opened(INFO_1), 1);
    EXPECT_EQ(quick.trace, held.trace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlemenuQuickClick,
    ::testing::Values(
        // Two events at one frame: the menu polls once a frame, at 700 and 701.
        QuickClick{"pressed_and_released_at_one_frame", Script().at(700, "mouse 184 159 left").at(700, "mouse 184 159").text,
                   Script().at(700, "mouse 184 159 left").at(701, "mouse 184 159").text, ""},
        // On a slow PC a pass of the menu takes longer: it polls at 691, 702 and 704, and a click
        // one frame long at 695 comes between two polls.
        QuickClick{"one_frame_apart_on_a_slow_pc", Script().at(695, "mouse 184 159 left").at(696, "mouse 184 159").text,
                   Script().at(695, "mouse 184 159 left").at(703, "mouse 184 159").text, "--vram-cost 80"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
