// The scene's frame loop: each pass moves the six objects along their tracks and draws them over
// what the draw page already holds (nothing is erased), then flips.
#include "animscene/animscene_state.h"
#include "animscene/scene_tracks.h"
#include "display/pages.h"
#include "display/palette.h"
#include "hostlink/host_services.h"
#include "hostlink/input_state.h"
#include "sprites/sprite_sheet.h"

uint16_t scene_play() {
    for (SceneObject* o = scene_objects; o->x != -1; ++o) {
        o->index = 0;
        o->countdown = o->track[0].delay;
        o->frame = o->track[0].frame;
    }
    if (music_handle != 0) svc_music_play(music_handle, 0);

    bool first_frame = true;
    for (;;) {
        for (SceneObject* o = scene_objects; o->x != -1; ++o) {
            scene_object_advance(*o);
            sprite_draw(static_cast<uint16_t>(o->frame), o->x, o->y);
        }
        page_flip_after_retrace();
        if (first_frame) {
            first_frame = false;
            palette_fade_in();
        }
        if (key_down(SCAN_ESC)) break;
        if (--frames_left == 0) break;
    }
    palette_fade_out();
    while (key_down(SCAN_ESC)) {
    }
    return frames_left != 0 ? 1 : 0;
}
