// The menu's objects as start-up makes them.
#include <gtest/gtest.h>

#include "tests/titlemenu/menu_fixture.h"

namespace {

// Row i of a table of these must describe object number i: the test checks index against the row's
// position before it compares anything else.
struct MadeObject {
    const char* name;
    int16_t index;
    int16_t frame, x, y, depth;
};

class MenuObjects : public MenuFixture {};

TEST_F(MenuObjects, AreMadeInOrderInvisibleUnscaledAtTheirPlaces) {
    const MadeObject expected[] = {
        {"animation 0", button_anims[0].object, 20, 27, 57, 0},
        {"animation 1", button_anims[1].object, 26, 132, 59, 1},
        {"animation 2", button_anims[2].object, 29, 195, 41, 2},
        {"pointer", pointer_object, 36, 160, 100, 0},
        {"back highlight", back_highlight_object, 38, 241, 129, 1},
        {"highlight 0", highlight_object[0], 37, 60, 145, 1},
        {"highlight 1", highlight_object[1], 37, 145, 145, 1},
        {"highlight 2", highlight_object[2], 37, 230, 145, 1},
    };
    // The count is asserted first because the loop reads objects 0 to 7 by number; with fewer
    // made, the later comparisons would be about slots that start-up did not fill.
    ASSERT_EQ(menu_sprites.count, 8);
    for (int16_t i = 0; i < 8; ++i) {
        const MadeObject& e = expected[i];
        // A wrong index ends the test here, since this row would then be compared with another
        // row's object.
        ASSERT_EQ(e.index, i) << e.name;
        const SpriteObject& o = object(i);
        EXPECT_EQ(o.frame, e.frame) << e.name;
        EXPECT_EQ(o.x, e.x) << e.name;
        EXPECT_EQ(o.y, e.y) << e.name;
        EXPECT_EQ(o.depth, e.depth) << e.name;
        EXPECT_EQ(o.scale, SPRITE_UNSCALED) << e.name;
        EXPECT_EQ(o.visible, 0) << e.name;
        EXPECT_EQ(o.mirrored, 0) << e.name;
    }
    for (const ButtonAnim& a : button_anims) EXPECT_EQ(a.state, ANIM_WAITING);
}

TEST_F(MenuObjects, TheFirstCallLeavesEveryAnimationHidden) {
    // Each timer is loaded by the test with its own script's start delay, so the one call to
    // buttons_animate below meets every animation at the beginning of its wait, not at whatever
    // the timer held before.
    for (int i = 0; i < 3; ++i) button_anims[i].timer = button_anim_scripts[i].start_delay;
    buttons_animate();
    for (const ButtonAnim& a : button_anims) {
        EXPECT_EQ(object(a.object).visible, 0);
        EXPECT_EQ(a.state, ANIM_WAITING);
    }
}

}  // namespace
