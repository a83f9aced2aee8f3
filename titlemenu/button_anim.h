// The three short sprite animations that play over the title picture, one per menu button, before
// the menu becomes usable. Each waits for its start delay, shows, steps through its frames (forward,
// and for two of them back again) and hides.
#pragma once

#include <stdint.h>

constexpr int16_t ANIM_WAITING = 0;
constexpr int16_t ANIM_FORWARD = 1;
constexpr int16_t ANIM_ENDING = 2;
constexpr int16_t ANIM_DONE = 3;
constexpr int16_t ANIM_BACKWARD = 4;

struct ButtonAnim {
    int16_t timer;  // ticks left until the next step
    int16_t state;
    int16_t base_frame;  // the sprite frame of step 0
    int16_t step;
    int16_t object;  // in menu_sprites
};

// What differs from button to button.
struct ButtonAnimScript {
    int16_t base_frame;
    int16_t start_delay;
    int16_t last_step;
    int16_t step_period;
    uint8_t goes_back;
    int16_t x, y;  // the anchor
    int16_t depth;
};

extern ButtonAnim button_anims[3];
extern const ButtonAnimScript button_anim_scripts[3];

// One tick of each of the three, in button order.
void buttons_animate();
// True once all three have played and hidden again.
bool buttons_animated();
