// The main function of the animated scene: the host check, the frame budget, and the SharedArea,
// whose start serves first as the picture buffer and then as the sprite pixel buffer.
#include "animscene/animscene_state.h"
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"

uint16_t frames_left;
FarPtr picture_buffer;
FarPtr sprite_pixel_buffer;
FarPtr sprite_directory_buffer;

void frames_left_init() { frames_left = 420; }

int16_t program_main() {
    if (!program_frame_host_check()) return -1;
    frames_left_init();
    shared_area = svc_shared_area();
    picture_buffer = shared_area;
    sprite_pixel_buffer = shared_area;
    sprite_directory_buffer = far_add(shared_area, 0x944F);
    return 0;
}
