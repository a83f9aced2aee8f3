// A click is a release of the left button over the button it was held down over. The button need
// not be pressed inside the hot spot: moving onto it with the button held arms it. A release
// outside the armed button disarms it. The right button plays no part.
#include "hostlink/input_state.h"
#include "sprites/sprite_list.h"
#include "titlemenu/menu_state.h"
#include "titlemenu/titlemenu_state.h"

namespace {
// The hot spots are tested with the arrow's tip, not with its anchor.
constexpr int16_t POINTER_TIP_X = 6;
constexpr int16_t POINTER_TIP_Y = 1;
}  // namespace

void hot_spot_test(MenuState& m, int16_t index, const HotSpot& spot, int16_t highlight) {
    const int16_t px = static_cast<int16_t>(mouse_state.x + POINTER_TIP_X);
    const int16_t py = static_cast<int16_t>(mouse_state.y + POINTER_TIP_Y);
    const bool inside = px >= spot.x0 && px <= spot.x1 && py >= spot.y0 && py <= spot.y1;
    const bool left_down = mouse_state.left != 0;
    bool pressed = false;
    if (inside) {
        if (left_down) {
            if (m.armed == NO_BUTTON) m.armed = index;
            pressed = m.armed == index;
        } else if (m.armed == index) {
            m.armed = NO_BUTTON;
            m.chosen = index;
        }
    } else if (m.armed == index && !left_down) {
        m.armed = NO_BUTTON;
    }
    sprite_set_state(menu_sprites, highlight, pressed ? SPRITE_SHOW : SPRITE_HIDE);
}
