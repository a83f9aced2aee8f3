// What the title sequence keeps while its menu runs, and the steps of the menu it is shared by.
#pragma once

#include <stdint.h>

struct MenuState {
    int16_t reveal_delay;   // passes, once the animations are done, until the menu is active (0)
    int16_t reveal_stage;   // 2: button images not drawn; 1: drawn, not copied to the other pages; 0: done
    int16_t pointer_delay;  // -1: not started; 1..10: passes until it shows; 0: shown, following the mouse
    int16_t armed;          // the button the left button went down over, or -1
    int16_t chosen;         // the button released over in this pass, or -1
    int16_t key_result;     // 0 none, 1 Esc, 0x1C Enter (also for button 0)
};

constexpr int16_t NO_BUTTON = -1;
constexpr int16_t KEY_RESULT_ESC = 1;
constexpr int16_t KEY_RESULT_ENTER = 0x1C;

// A rectangle of the screen, both ends included.
struct HotSpot {
    int16_t x0, y0, x1, y1;
};

// Arms, chooses or disarms button `index` by where the pointer's tip is and the left button, and
// shows `highlight` while the armed button is held down over it.
void hot_spot_test(MenuState& m, int16_t index, const HotSpot& spot, int16_t highlight);

// The steps before the menu: true when Esc ended them (the screen faded out already).
void title_palettes_prepare();
bool title_intro_play();
bool title_picture_show();

// The menu's passes until Esc, Enter or button 0: the sequence's result.
int16_t menu_loop();

// The information screen of button 1 or 2 until its back button or Esc, then the menu again.
void info_screen_visit(MenuState& m, int16_t button);

// The three buttons' images into the draw page.
void menu_buttons_draw();
