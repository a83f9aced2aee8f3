// The information screens of buttons 1 and 2: a full picture with a back button, the pointer over
// it, until the back button is clicked or Esc is down; then the title and the menu again.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "hostlink/archive_read.h"
#include "hostlink/input_state.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/menu_layout.h"
#include "titlemenu/menu_state.h"
#include "titlemenu/titlemenu_state.h"

namespace {

constexpr HotSpot BACK_HOT_SPOT{BACK_BUTTON_LEFT, BACK_BUTTON_TOP,
                                static_cast<int16_t>(BACK_BUTTON_LEFT + BACK_BUTTON_WIDTH - 1),
                                static_cast<int16_t>(BACK_BUTTON_TOP + BACK_BUTTON_HEIGHT - 1)};
constexpr int16_t BACK_BUTTON = 0;

void info_screen_show(int16_t button) {
    archive_read(button == 1 ? INFO_IMAGE_1 : INFO_IMAGE_2, INFO_IMAGE_BYTES, picture_buffer);
    draw_page_clear();
    image_draw(0, INFO_IMAGE_TOP);
    menu_page_flip();
    page_copy_from_display();
    palette_fade_in();
    sprite_set_state(menu_sprites, pointer_object, SPRITE_SHOW);
}

void menu_screen_restore(MenuState& m) {
    sprite_set_state(menu_sprites, pointer_object, SPRITE_HIDE);
    menu_frame_render();
    palette_fade_out();
    archive_read(TITLE_PICTURE, TITLE_PICTURE_BYTES, picture_buffer);
    picture_draw();
    menu_buttons_draw();
    page_copy_from_draw();
    // Left by Esc with the back button held down, its highlight would stay on over the menu.
    sprite_set_state(menu_sprites, back_highlight_object, SPRITE_HIDE);
    sprite_set_state(menu_sprites, pointer_object, SPRITE_SHOW);
    menu_frame_render();
    palette_fade_in();
    m.armed = NO_BUTTON;
}

}  // namespace

void info_screen_visit(MenuState& m, int16_t button) {
    info_screen_show(button);
    m.chosen = NO_BUTTON;
    do {
        mouse_poll();
        sprite_place(menu_sprites, pointer_object, mouse_state.x, mouse_state.y, 0, SPRITE_UNSCALED);
        hot_spot_test(m, BACK_BUTTON, BACK_HOT_SPOT, back_highlight_object);
        menu_frame_render();
    } while (!key_down(SCAN_ESC) && m.chosen == NO_BUTTON);
    menu_screen_restore(m);
}
