// The host's mouse latch: what each poll of 0x72 reports of the states and clicks a machine saw
// between polls. Each case is a line of steps: a state the mouse is put in ("L" left down, "R"
// right down, "-" none), or "?" a poll, whose reports are compared in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/mouse_latch.h"

namespace {

struct LatchCase {
    const char* name;
    const char* steps;
    const char* reports;  // one word per poll: its buttons as "L", "R", "LR" or "-"
};

void PrintTo(const LatchCase& c, std::ostream* os) { *os << c.name; }

uint16_t buttons_of(const std::string& word) {
    uint16_t b = 0;
    for (char c : word) b = static_cast<uint16_t>(b | (c == 'L' ? 1 : c == 'R' ? 2 : 0));
    return b;
}

std::string word_of(uint16_t buttons) {
    std::string w;
    if (buttons & 1) w += 'L';
    if (buttons & 2) w += 'R';
    return w.empty() ? "-" : w;
}

class Latch : public ::testing::TestWithParam<LatchCase> {};

TEST_P(Latch, ReportsEachPressAndReleaseAtAPoll) {
    MouseEdges edges;
    MouseLatch latch;
    std::istringstream steps(GetParam().steps);
    std::string step, reports;
    for (uint16_t x = 1; steps >> step; ++x) {
        if (step == "?") {
            const MouseReading r = latch.poll(edges.take());
            reports += (reports.empty() ? "" : " ") + word_of(r.buttons);
        } else {
            edges.set(MouseReading{x, static_cast<uint16_t>(x * 2), buttons_of(step)});
        }
    }
    EXPECT_EQ(reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Latch,
    ::testing::Values(
        LatchCase{"nothing_pressed", "? ? ?", "- - -"},
        LatchCase{"held_across_polls", "? L ? ? - ? ?", "- L L - -"},
        LatchCase{"click_between_two_polls", "? L - ? ? ?", "- L - -"},
        LatchCase{"click_before_the_first_poll", "L - ? ?", "L -"},
        LatchCase{"release_and_press_again_between_two_polls", "L ? - L ? ? ?", "L - L L"},
        LatchCase{"two_clicks_between_two_polls_count_as_one", "? L - L - ? ? ?", "- L - -"},
        LatchCase{"a_click_while_the_last_is_still_owed", "L - ? L ? ? ?", "L - L L"},
        LatchCase{"a_click_after_the_owed_release", "L - ? L - ? ? ?", "L - L -"},
        LatchCase{"pressed_then_clicked_again", "L ? - L - ? ?", "L - -"},
        LatchCase{"right_button_alone", "R - ? ?", "R -"},
        LatchCase{"both_buttons_each_kept", "L LR R - ? ?", "LR -"},
        LatchCase{"left_clicked_while_right_held", "R ? LR R ? ? - ?", "R LR R -"},
        // A click in every gap: one click waits behind the change reported, the rest are dropped.
        LatchCase{"a_burst_never_leaves_the_polls_behind", "? L - ? L - ? L - ? ? ? ?", "- L - L - - -"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Latch, ThePositionIsTheMousesPresentOne) {
    MouseEdges edges;
    MouseLatch latch;
    edges.set(MouseReading{10, 20, 1});
    edges.set(MouseReading{30, 40, 0});
    const MouseReading r = latch.poll(edges.take());
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.buttons, 1);
}

// A driver's counts name a click the states never showed.
TEST(Latch, PressesAndReleasesCountedBesideTheStateAreKept) {
    MouseEdges edges;
    MouseLatch latch;
    edges.set(MouseReading{5, 5, 0}, 1, 1);
    EXPECT_EQ(latch.poll(edges.take()).buttons, 1);
    EXPECT_EQ(latch.poll(edges.take()).buttons, 0);
}

TEST(Latch, ButtonsBeyondTheTwoAreIgnored) {
    MouseEdges edges;
    MouseLatch latch;
    edges.set(MouseReading{0, 0, 4}, 4, 4);
    EXPECT_EQ(latch.poll(edges.take()).buttons, 0);
    EXPECT_EQ(edges.now().buttons, 0);
}

struct TripCase {
    const char* name;
    uint16_t before, now, pressed, released, trips;
};

void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrips : public ::testing::TestWithParam<TripCase> {};

TEST_P(RoundTrips, AreTheButtonsThatLeftTheirStateAndCameBack) {
    const TripCase& c = GetParam();
    EXPECT_EQ(mouse_round_trips(MouseReading{0, 0, c.before}, MouseInput{MouseReading{0, 0, c.now}, c.pressed, c.released}),
              c.trips);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrips,
                         ::testing::Values(TripCase{"none", 0, 0, 0, 0, 0}, TripCase{"a_press_alone", 0, 1, 1, 0, 0},
                                           TripCase{"a_click", 0, 0, 1, 1, 1},
                                           TripCase{"released_and_pressed_again", 1, 1, 1, 1, 1},
                                           TripCase{"held_and_counted_pressed", 1, 1, 1, 0, 0},
                                           TripCase{"a_click_and_a_press", 0, 1, 1, 1, 0},
                                           TripCase{"both_clicked", 0, 0, 3, 3, 3}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
