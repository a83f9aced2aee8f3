// The host link: finding the host behind INT 3, the service codes, and the far stubs through which
// some requests are made. Every request is one INT 3 with the service code in AX.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

enum HostService : uint16_t {
    SVC_BLOCK_OPEN = 0x12,
    SVC_BLOCK_CLOSE = 0x13,
    SVC_BLOCK_READ = 0x15,
    SVC_SHARED_AREA = 0x63,
    SVC_MOUSE = 0x72,
    SVC_73 = 0x73,
    SVC_77 = 0x77,
    SVC_KEY_TABLE = 0x83,
    SVC_CALLBACKS = 0x8D,
    SVC_MUSIC_LOAD = 0xB9,
    SVC_MUSIC_RELEASE = 0xBA,
    SVC_MUSIC_PLAY = 0xBB,
};

// The host's INT 3 handler carries these 13 characters within its first 256 bytes.
extern const char host_signature[14];

// -1 if the signature was found behind the INT 3 vector, 0 if not.
int16_t host_present();

// The far stubs. Far results come back as the host's ES:DX (converting) or DX:AX (plain).
FarPtr svc_shared_area();
FarPtr svc_callbacks();
uint32_t svc_music_load(uint32_t archive_offset, uint32_t length);
uint32_t svc_music_release(uint32_t handle);
uint32_t svc_music_play(uint32_t handle, uint16_t bx);

// The request routines of the programs' own start and end.
void svc_73();
void svc_77();
