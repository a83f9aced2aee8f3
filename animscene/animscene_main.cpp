// The main function of the animated scene: the host check, the frame budget, and the SharedArea,
// whose start serves first as the picture buffer and then as the sprite pixel buffer.
#include "animscene/animscene_state.h"
#include "animscene/scene_blocks.h"
#include "display/page_transfers.h"
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"
#include "sprites/sprite_sheet.h"

// The directory goes right behind the pixel block in the SharedArea.
constexpr uint16_t SCENE_DIRECTORY_OFFSET = SCENE_SPRITE_PIXEL_BYTES;

uint16_t frames_left;

void frames_left_init() { frames_left = 420; }

int16_t program_main() {
    if (!program_frame_host_check()) return -1;
    frames_left_init();
    shared_area = svc_shared_area();
    picture_buffer = shared_area;
    sprite_sheet.pixels = shared_area;
    sprite_sheet.directory = far_add(shared_area, SCENE_DIRECTORY_OFFSET);
    sprite_sheet.entry_count = SCENE_SPRITES;
    program_start();
    scene_setup();
    const uint16_t result = scene_play();
    program_end();
    return static_cast<int16_t>(result);
}
