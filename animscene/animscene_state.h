// The scene program's own static state and steps.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

extern uint16_t frames_left;  // the scene's frame budget
extern uint32_t music_handle; // 0: no music

void frames_left_init();
void program_start();
void scene_setup();
void scene_sprites_load();
uint16_t scene_play();
void program_end();

// Music and the callbacks lent to the host.
constexpr uint16_t HOST_RESERVE_BYTES = 3616;
extern uint8_t HostReserve[HOST_RESERVE_BYTES];
extern uint16_t reserve_block_count;
extern FarProc reserve_block_request;
extern FarProc empty_callback;
void callbacks_register();
void music_load();
