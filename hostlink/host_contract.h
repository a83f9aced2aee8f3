// What a program and its host agree on, for both sides: the service codes of the INT 3 requests
// and the signature the host's handler carries. The programs include it through host_services.h;
// the stand-in host (host/) includes it directly. Freestanding.
#pragma once

#include <stdint.h>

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

// The 13 characters the programs look for within the first 256 bytes of the INT 3 handler; a
// macro as well, for the handler's assembly.
#define HOST_SIGNATURE_TEXT "KRANOVELT 1.1"
constexpr char HOST_SIGNATURE[] = HOST_SIGNATURE_TEXT;
constexpr uint16_t HOST_SIGNATURE_LENGTH = sizeof HOST_SIGNATURE - 1;
