// The pointer moved by the arrow keys: off until turned on, a pixel at first and faster the longer
// an arrow is held, always inside the screen.
#include <gtest/gtest.h>

#include "tools/window/keyboard_pointer.h"

namespace {

using window::KeyboardPointer;

TEST(KeyboardPointer, IsOffUntilTurnedOn) {
    KeyboardPointer p;
    MouseReading at{100, 100, 0};
    p.arrow(KeyboardPointer::RIGHT, true);
    EXPECT_FALSE(p.step(at));
    EXPECT_EQ(at.x, 100);
    p.toggle();
    EXPECT_FALSE(p.step(at)) << "an arrow pressed while it was off is not held";
    p.arrow(KeyboardPointer::RIGHT, true);
    EXPECT_TRUE(p.step(at));
    EXPECT_EQ(at.x, 101);
}

// The press is a pixel; held, the arrow waits HOLD_FRAMES frames, then moves 1 pixel a frame for
// STEP_FRAMES frames, then 2, ... up to TOP_SPEED.
TEST(KeyboardPointer, GoesOnWhenHeldAndFasterTheLongerItIs) {
    KeyboardPointer p;
    p.toggle();
    p.arrow(KeyboardPointer::DOWN, true);
    MouseReading at{0, 0, 0};
    std::vector<int> moves;
    for (int f = 0; f < KeyboardPointer::HOLD_FRAMES + KeyboardPointer::STEP_FRAMES * (KeyboardPointer::TOP_SPEED + 1); ++f) {
        at.y = 0;
        p.step(at);
        moves.push_back(at.y);
    }
    EXPECT_EQ(moves[0], 1) << "the press";
    EXPECT_EQ(moves[1], 0);
    EXPECT_EQ(moves[KeyboardPointer::HOLD_FRAMES - 1], 0) << "one frame before it goes on";
    for (int speed = 1; speed <= KeyboardPointer::TOP_SPEED; ++speed) {
        const int first = KeyboardPointer::HOLD_FRAMES + (speed - 1) * KeyboardPointer::STEP_FRAMES;
        EXPECT_EQ(moves[first], speed) << "frame " << first;
        EXPECT_EQ(moves[first + KeyboardPointer::STEP_FRAMES - 1], speed) << "frame " << first + KeyboardPointer::STEP_FRAMES - 1;
    }
    EXPECT_EQ(moves.back(), KeyboardPointer::TOP_SPEED);
    // Let go and pressed again: a pixel, then waiting again.
    p.arrow(KeyboardPointer::DOWN, false);
    p.arrow(KeyboardPointer::DOWN, true);
    at.y = 10;
    p.step(at);
    p.step(at);
    EXPECT_EQ(at.y, 11);
}

// Taps quicker than the frames: each is a pixel, and a tap and a held key in one frame are not two.
TEST(KeyboardPointer, EachTapIsAPixelHoweverQuickTheyCome) {
    KeyboardPointer p;
    p.toggle();
    MouseReading at{100, 100, 0};
    for (int i = 0; i < 5; ++i) {
        p.arrow(KeyboardPointer::UP, true);
        p.arrow(KeyboardPointer::UP, false);
    }
    p.arrow(KeyboardPointer::LEFT, true);
    p.arrow(KeyboardPointer::LEFT, false);
    EXPECT_TRUE(p.step(at));
    EXPECT_EQ(at.x, 99);
    EXPECT_EQ(at.y, 95);
    EXPECT_FALSE(p.step(at)) << "the taps were used up";
    p.arrow(KeyboardPointer::RIGHT, true);
    EXPECT_TRUE(p.step(at));
    EXPECT_EQ(at.x, 100) << "a key pressed and held moves 1 pixel in its first frame, not 2";
    EXPECT_FALSE(p.step(at)) << "a tap held for a frame more is still one pixel";
}

TEST(KeyboardPointer, StaysInsideTheScreenAtEachEdge) {
    KeyboardPointer p;
    p.toggle();
    MouseReading at{1, 198, 0};
    p.arrow(KeyboardPointer::LEFT, true);
    p.arrow(KeyboardPointer::DOWN, true);
    for (int f = 0; f < 100; ++f) p.step(at);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 199);
    p.arrow(KeyboardPointer::LEFT, false);
    p.arrow(KeyboardPointer::DOWN, false);
    p.arrow(KeyboardPointer::RIGHT, true);
    p.arrow(KeyboardPointer::UP, true);
    for (int f = 0; f < 100; ++f) p.step(at);
    EXPECT_EQ(at.x, 319);
    EXPECT_EQ(at.y, 0);
}

TEST(KeyboardPointer, OppositeArrowsCancelAndTurningOffLetsGo) {
    KeyboardPointer p;
    p.toggle();
    MouseReading at{50, 50, 0};
    p.arrow(KeyboardPointer::LEFT, true);
    p.arrow(KeyboardPointer::RIGHT, true);
    for (int f = 0; f < 10; ++f) p.step(at);
    EXPECT_EQ(at.x, 50);
    p.toggle();
    p.toggle();
    EXPECT_FALSE(p.step(at)) << "the arrows held before it was turned off are let go";
}

}  // namespace
