// Start-up and shutdown of the title menu: the host's requests, the video state, the title screen
// (black pages with the band, a black DAC) and the menu's sprite objects.
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "hostlink/archive_read.h"
#include "hostlink/host_services.h"
#include "hostlink/input_state.h"
#include "sprites/sprite_sheet.h"
#include "titlemenu/button_anim.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/menu_layout.h"
#include "titlemenu/titlemenu_state.h"

SpriteList menu_sprites;
int16_t pointer_object;
int16_t back_highlight_object;
int16_t highlight_object[3];

namespace {

// Frame indices into the 39-entry sprite directory: the last three entries, 36 to 38.
constexpr int16_t POINTER_FRAME = 36;
constexpr int16_t HIGHLIGHT_FRAME = 37;
constexpr int16_t BACK_HIGHLIGHT_FRAME = 38;

// An unscaled, unmirrored object; created invisible.
int16_t menu_object_add(int16_t frame, int16_t x, int16_t y, int16_t depth) {
    SpriteObject from{};
    from.frame = frame;
    from.x = x;
    from.y = y;
    from.depth = depth;
    from.scale = SPRITE_UNSCALED;
    return sprite_add(menu_sprites, from, 0);
}

}  // namespace

// Needs sprite_sheet.directory pointed at its buffer first, as program_main does, because
// menu_screen_setup reads the directory into it.
void program_start() {
    svc_77();
    svc_73();
    video_enter();
    key_table_fetch();
    menu_screen_setup();
}

void menu_screen_setup() {
    // Only menu_page_flip turns the parity; the direct flip below leaves it at 0.
    page_parity = 0;
    draw_page_clear();
    dac_blank();
    archive_read(MENU_SPRITE_DIRECTORY, MENU_SPRITE_DIRECTORY_BYTES, sprite_sheet.directory);
    page_copy_draw_to_background();
    page_flip_in_display();
    page_copy_display_to_draw();
    band_fill();
    page_copy_from_draw();
}

// Leaves the animation timers alone: title_sequence sets them just before menu_loop, so the start
// delays do not run during the intro.
void menu_objects_create() {
    mouse_poll();
    sprite_list_clear(menu_sprites);
    sprite_list_set_view(menu_sprites, 0, 0, 320, 200);
    for (uint16_t i = 0; i < 3; ++i) {
        const ButtonAnimScript& s = button_anim_scripts[i];
        ButtonAnim& a = button_anims[i];
        a.base_frame = s.base_frame;
        a.object = menu_object_add(a.base_frame, s.x, s.y, s.depth);
        a.state = ANIM_WAITING;
    }
    // The middle of the 320 x 200 view. The pass that first shows the pointer still draws it here;
    // sprite_place moves it to the mouse from the next pass on.
    pointer_object = menu_object_add(POINTER_FRAME, 160, 100, 0);
    back_highlight_object = menu_object_add(BACK_HIGHLIGHT_FRAME, BACK_BUTTON_LEFT, BACK_BUTTON_TOP, 1);
    // One highlight per button, at x = 60, 145 and 230, since hot_spot_test shows or hides the one
    // it is given on each call.
    for (int16_t i = 0; i < 3; ++i)
        highlight_object[i] = menu_object_add(HIGHLIGHT_FRAME, menu_button_left(i), MENU_BUTTON_TOP, 1);
}

void program_end() {
    video_leave();
    svc_77();
}
