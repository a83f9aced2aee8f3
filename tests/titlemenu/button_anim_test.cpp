// The button animations, call by call, against their timeline.
#include <gtest/gtest.h>

#include <map>

#include "tests/titlemenu/menu_fixture.h"

namespace {

// Replays the three button animations one buttons_animate() call at a time and compares
// visibility, frame and state with a table of expected calls. The timers are loaded from the
// scripts' start delays first, so the first call is call 1 of that table. A separate fixture puts
// one button into undefined states and expects repeated calls to leave it unchanged.
struct Timeline {
    int shown_at;
    int ending_from;
    int hidden_at;
    std::map<int, int16_t> frames;  // call -> the frame it sets
};

// Counting the calls from 1 after the timers have been set.
const Timeline TIMELINES[3] = {
    {70, 140, 141, {{70, 20}, {77, 21}, {84, 22}, {91, 23}, {98, 24}, {112, 23}, {119, 22}, {126, 21}, {133, 20}}},
    {105, 147, 148, {{105, 26}, {112, 27}, {119, 28}, {133, 27}, {140, 26}}},
    {140, 189, 190, {{140, 29}, {147, 30}, {154, 31}, {161, 32}, {168, 33}, {175, 34}, {182, 35}}},
};

class ButtonAnimTimeline : public MenuFixture {
protected:
    ButtonAnimTimeline() {
        for (int i = 0; i < 3; ++i) button_anims[i].timer = button_anim_scripts[i].start_delay;
    }
};

TEST_F(ButtonAnimTimeline, EachButtonShowsStepsAndHidesOnItsCalls) {
    // The frame is checked while a button is still hidden too, so these hold each button's first
    // frame from the start.
    int16_t shown[3] = {20, 26, 29};
    for (int call = 1; call <= 200; ++call) {
        buttons_animate();
        for (int b = 0; b < 3; ++b) {
            const Timeline& t = TIMELINES[b];
            // Between entries the last frame stands: button 0 shows 24 from call 98 through 111.
            if (auto it = t.frames.find(call); it != t.frames.end()) shown[b] = it->second;
            const SpriteObject& o = object(button_anims[b].object);
            const bool visible = call >= t.shown_at && call < t.hidden_at;
            ASSERT_EQ(o.visible, visible ? 1 : 0) << "button " << b << " at call " << call;
            ASSERT_EQ(o.frame, shown[b]) << "button " << b << " at call " << call;
            const int16_t state = button_anims[b].state;
            // Tested from the latest phase back, as a call past hidden_at is also past
            // ending_from.
            if (call >= t.hidden_at) {
                ASSERT_EQ(state, ANIM_DONE) << "button " << b << " at call " << call;
            } else if (call >= t.ending_from) {
                ASSERT_EQ(state, ANIM_ENDING) << "button " << b << " at call " << call;
            } else {
                ASSERT_NE(state, ANIM_DONE) << "button " << b << " at call " << call;
            }
        }
        // True once the last button is hidden at call 190, and it must stay so through call 200.
        ASSERT_EQ(buttons_animated(), call >= 190) << "at call " << call;
    }
}

TEST_F(ButtonAnimTimeline, OnlyTheButtonsThatGoBackEnterBackward) {
    bool backward[3] = {false, false, false};
    for (int call = 1; call <= 200; ++call) {
        buttons_animate();
        // Latched, because the state has passed again by the end of the run.
        for (int b = 0; b < 3; ++b) backward[b] = backward[b] || button_anims[b].state == ANIM_BACKWARD;
    }
    EXPECT_TRUE(backward[0]);
    EXPECT_TRUE(backward[1]);
    EXPECT_FALSE(backward[2]);
}

// A state nobody defined, taken unsigned, is left as it is and calls nothing.
class ButtonAnimUnknownState : public MenuFixture, public ::testing::WithParamInterface<int16_t> {};

TEST_P(ButtonAnimUnknownState, IsLeftAlone) {
    ButtonAnim& a = button_anims[1];
    a.state = GetParam();
    // So low that a single countdown would show in the checks below.
    a.timer = 1;
    a.step = 1;
    sprite_set_state(menu_sprites, a.object, SPRITE_SHOW);
    // A copy taken after the show, so a later hide would be seen.
    const SpriteObject before = object(a.object);
    for (int call = 0; call < 20; ++call) buttons_animate();
    EXPECT_EQ(a.state, GetParam());
    EXPECT_EQ(a.timer, 1);
    EXPECT_EQ(a.step, 1);
    EXPECT_EQ(object(a.object).visible, before.visible);
    EXPECT_EQ(object(a.object).frame, before.frame);
}

INSTANTIATE_TEST_SUITE_P(States, ButtonAnimUnknownState, ::testing::Values<int16_t>(5, 6, 0x7FFF, -1, -32768),
                         [](const auto& tp) {
                             // Test names cannot contain a minus sign. The negation is done in
                             // int, so -32768 does not overflow.
                             return (tp.param < 0 ? "minus_" : "") + std::to_string(tp.param < 0 ? -tp.param : tp.param);
                         });

}  // namespace
