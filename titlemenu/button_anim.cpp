#include "titlemenu/button_anim.h"

#include "sprites/sprite_list.h"
#include "titlemenu/titlemenu_state.h"

ButtonAnim button_anims[3];

const ButtonAnimScript button_anim_scripts[3] = {
    {20, 70, 4, 7, 1, 27, 57, 0},
    {26, 105, 2, 7, 1, 132, 59, 1},
    {29, 140, 6, 7, 0, 195, 41, 2},
};

namespace {

// The tick that runs past either end of a run still sets the frame it already shows, which the
// sprite list takes as no change: so an end frame stays for two step periods.
void button_anim_tick(ButtonAnim& a, const ButtonAnimScript& s) {
    switch (static_cast<uint16_t>(a.state)) {
    case ANIM_WAITING:
        if (--a.timer > 0) return;
        a.state = ANIM_FORWARD;
        a.timer = s.step_period;
        a.step = 0;
        sprite_set_state(menu_sprites, a.object, SPRITE_SHOW);
        return;
    case ANIM_FORWARD:
        if (--a.timer > 0) return;
        a.timer = s.step_period;
        if (++a.step > s.last_step) {
            a.step = s.last_step;
            a.state = s.goes_back != 0 ? ANIM_BACKWARD : ANIM_ENDING;
        }
        sprite_set_frame(menu_sprites, a.object, static_cast<int16_t>(a.base_frame + a.step), 0);
        return;
    case ANIM_BACKWARD:
        if (--a.timer > 0) return;
        a.timer = s.step_period;
        if (--a.step < 0) {
            a.step = 0;
            a.state = ANIM_ENDING;
        }
        sprite_set_frame(menu_sprites, a.object, static_cast<int16_t>(a.base_frame + a.step), 0);
        return;
    case ANIM_ENDING:
        sprite_set_state(menu_sprites, a.object, SPRITE_HIDE);
        a.state = ANIM_DONE;
        return;
    default:  // ANIM_DONE, and any state nobody defined
        return;
    }
}

}  // namespace

void buttons_animate() {
    for (uint16_t i = 0; i < 3; ++i) button_anim_tick(button_anims[i], button_anim_scripts[i]);
}

bool buttons_animated() {
    for (const ButtonAnim& a : button_anims)
        if (a.state != ANIM_DONE) return false;
    return true;
}
