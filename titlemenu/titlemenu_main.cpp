// The main function of the title menu: the host check, the frame budget, the SharedArea cut into
// the picture buffer, the sprite pixel buffer and the sprite directory buffer.
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"
#include "titlemenu/titlemenu_state.h"

int16_t frames_left;
FarPtr picture_buffer;
FarPtr sprite_pixel_buffer;
FarPtr sprite_directory_buffer;

void frames_left_init() { frames_left = 2100; }

int16_t program_main() {
    if (!program_frame_host_check()) return -1;
    frames_left_init();
    shared_area = svc_shared_area();
    picture_buffer = shared_area;
    sprite_pixel_buffer = far_add(shared_area, 0x8C04);
    sprite_directory_buffer = far_add(shared_area, 0xC404);
    return 0;
}
