// The main function of the title menu: the host check, the frame budget, the SharedArea cut into
// the picture buffer, the sprite pixel buffer and the sprite directory buffer, the program's steps,
// and the wait for the release of Esc, so that the key that ended the menu does not reach the host.
#include "display/page_transfers.h"
#include "hostlink/host_services.h"
#include "hostlink/input_state.h"
#include "hostlink/program_frame.h"
#include "sprites/sprite_sheet.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/titlemenu_state.h"

namespace {
// The sprite pixels right behind the picture buffer, the directory right behind them.
constexpr uint16_t MENU_SPRITE_PIXELS_OFFSET = TITLE_PICTURE_BYTES;
constexpr uint16_t MENU_SPRITE_DIRECTORY_OFFSET = MENU_SPRITE_PIXELS_OFFSET + SPRITE_PIXEL_BLOCK_BYTES;
}  // namespace

int16_t frames_left;

void frames_left_init() { frames_left = 2100; }

int16_t program_main() {
    if (!program_frame_host_check()) return -1;
    frames_left_init();
    shared_area = svc_shared_area();
    picture_buffer = shared_area;
    sprite_sheet.pixels = far_add(shared_area, MENU_SPRITE_PIXELS_OFFSET);
    sprite_sheet.directory = far_add(shared_area, MENU_SPRITE_DIRECTORY_OFFSET);
    sprite_sheet.entry_count = MENU_SPRITES;
    program_start();
    menu_objects_create();
    const int16_t result = title_sequence();
    program_end();
    while (key_down(SCAN_ESC)) {
    }
    return result;
}
