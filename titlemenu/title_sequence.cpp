// The title sequence: palettes, intro, title picture, then the menu with its animations.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "hostlink/archive_read.h"
#include "sprites/sprite_sheet.h"
#include "titlemenu/button_anim.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/menu_layout.h"
#include "titlemenu/menu_state.h"
#include "titlemenu/titlemenu_state.h"

void menu_page_flip() {
    page_parity = static_cast<uint16_t>((page_parity + 1) & 1);
    page_flip_in_display();
}

void menu_frame_render() {
    sprite_list_render(menu_sprites);
    menu_page_flip();
}

void menu_buttons_draw() {
    for (int16_t i = 0; i < static_cast<int16_t>(MENU_BUTTONS); ++i) {
        archive_read(button_image_offsets[i], BUTTON_IMAGE_BYTES, picture_buffer);
        image_draw(menu_button_left(i), MENU_BUTTON_TOP);
    }
}

int16_t title_sequence() {
    title_palettes_prepare();
    if (title_intro_play()) return 1;
    if (title_picture_show()) return 1;
    // From here on the sprite pixel buffer holds the menu's sprites for good.
    archive_read(MENU_SPRITE_PIXELS, SPRITE_PIXEL_BLOCK_BYTES, sprite_sheet.pixels);
    for (uint16_t i = 0; i < 3; ++i) button_anims[i].timer = button_anim_scripts[i].start_delay;
    return menu_loop();
}
