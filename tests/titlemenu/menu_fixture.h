// The title menu's sprite sheet as small numbered sprites in a simulated PC, and the menu's objects
// made by the program's own start-up step.
#pragma once

#include "tests/sprites/sprite_fixture.h"
#include "titlemenu/button_anim.h"
#include "titlemenu/titlemenu_state.h"

class MenuFixture : public SpriteFixture {
protected:
    MenuFixture() {
        for (int frame = 0; frame < 39; ++frame) add_sprite({4, 4});
        menu_objects_create();  // its mouse request meets a plain IRET: no host is needed
    }

    const SpriteObject& object(int16_t index) const { return menu_sprites.objects[index]; }
};
