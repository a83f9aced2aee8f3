// Start-up, scene set-up and shutdown of the scene program.
#include "animscene/animscene_state.h"
#include "animscene/scene_blocks.h"
#include "display/page_transfers.h"
#include "display/pages.h"
#include "hostlink/archive_read.h"
#include "hostlink/host_services.h"
#include "hostlink/input_state.h"
#include "sprites/sprite_sheet.h"

void program_start() {
    svc_73();
    callbacks_register();
    music_load();
    video_enter();
    key_table_fetch();
}

void scene_sprites_load() {
    archive_read(SCENE_SPRITE_PIXELS, SCENE_SPRITE_PIXEL_BYTES, sprite_sheet.pixels);
    archive_read(SCENE_SPRITE_DIRECTORY, SCENE_SPRITE_DIRECTORY_BYTES, sprite_sheet.directory);
}

void scene_setup() {
    draw_page_clear();
    picture_load(SCENE_PICTURE);
    scene_sprites_load();  // over the picture, which is in the draw page by now
    page_copy_from_draw();
    page_flip_after_retrace();
}

void program_end() {
    video_leave();
    svc_music_release(music_handle);
    svc_77();
}
