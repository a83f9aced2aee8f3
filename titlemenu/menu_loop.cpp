// The menu's passes, one a frame: the pointer, the animations, the frame, the keys, the reveal of
// the buttons once the animations are done, and the buttons' hot spots once they are on every page.
#include "display/pacing.h"
#include "display/page_transfers.h"
#include "display/palette.h"
#include "hostlink/input_state.h"
#include "titlemenu/button_anim.h"
#include "titlemenu/menu_layout.h"
#include "titlemenu/menu_state.h"
#include "titlemenu/titlemenu_state.h"

namespace {

constexpr int16_t REVEAL_PASSES = 70;
constexpr int16_t POINTER_DELAY = 10;
constexpr uint16_t CHOICE_RETRACES = 7;

HotSpot button_hot_spot(int16_t i) {
    const int16_t x = menu_button_left(i);
    return HotSpot{x, MENU_BUTTON_TOP, static_cast<int16_t>(x + MENU_BUTTON_WIDTH - 1),
                   static_cast<int16_t>(MENU_BUTTON_TOP + MENU_BUTTON_HEIGHT - 1)};
}

// Esc, then Enter: Enter wins when both are down.
int16_t keys_test() {
    int16_t result = 0;
    if (key_down(SCAN_ESC)) result = KEY_RESULT_ESC;
    if (key_down(SCAN_ENTER)) result = KEY_RESULT_ENTER;
    return result;
}

// The button images go into the draw page in one pass and are shown by the next, which then copies
// the shown page to the other two; the pointer follows ten passes later.
void reveal_step(MenuState& m) {
    if (!buttons_animated() || m.reveal_delay <= 0) return;
    if (--m.reveal_delay > 1) return;
    if (m.reveal_stage == 2) {
        menu_buttons_draw();
    } else if (m.reveal_stage == 1) {
        page_copy_from_display();
        m.pointer_delay = POINTER_DELAY;
    }
    if (m.reveal_stage != 0) --m.reveal_stage;
}

// A chosen button: the pointer goes, the frame without it shows for a moment, and the screen fades.
void choice_show() {
    sprite_set_state(menu_sprites, pointer_object, SPRITE_HIDE);
    menu_frame_render();
    frames_wait(CHOICE_RETRACES);
    palette_fade_out();
}

}  // namespace

int16_t menu_loop() {
    MenuState m{REVEAL_PASSES, 2, -1, NO_BUTTON, NO_BUTTON, 0};
    for (;;) {
        mouse_poll();
        if (m.pointer_delay == 0) sprite_place(menu_sprites, pointer_object, mouse_state.x, mouse_state.y, 0, SPRITE_UNSCALED);
        buttons_animate();
        if (m.pointer_delay > 0 && --m.pointer_delay == 0) sprite_set_state(menu_sprites, pointer_object, SPRITE_SHOW);
        menu_frame_render();

        m.key_result = keys_test();
        if (m.key_result != 0) {
            palette_fade_out();
            return m.key_result == KEY_RESULT_ESC ? 1 : 0;
        }

        reveal_step(m);
        if (m.reveal_delay == 0) {
            m.chosen = NO_BUTTON;
            for (int16_t i = 0; i < 3; ++i) hot_spot_test(m, i, button_hot_spot(i), highlight_object[i]);
            if (m.chosen != NO_BUTTON) {
                choice_show();
                if (m.chosen == 0) {
                    m.key_result = KEY_RESULT_ENTER;
                } else {
                    info_screen_visit(m, m.chosen);
                }
            }
        }

        // The budget is never counted down: the menu waits for its user as long as it takes.
        if (m.key_result != 0 || frames_left == 0) return m.key_result == KEY_RESULT_ESC ? 1 : 0;
    }
}
