// What the stand-in host's parts must agree on, defined once for the service core, the simulated
// host and HOST.COM: the service codes, the signature in the INT 3 handler, and how a block the
// host writes for the program lies in memory. Freestanding, like the core.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// The 13 characters the programs look for in the first 256 bytes of the INT 3 handler; the macro
// is for the handler's assembly.
#define HOST_SIGNATURE_TEXT "KRANOVELT 1.1"
constexpr char HOST_SIGNATURE[] = HOST_SIGNATURE_TEXT;
constexpr uint16_t HOST_SIGNATURE_LENGTH = sizeof HOST_SIGNATURE - 1;

// The requests the host serves.
enum HostServiceCode : uint16_t {
    HOST_SVC_BLOCK_OPEN = 0x12,
    HOST_SVC_BLOCK_CLOSE = 0x13,
    HOST_SVC_BLOCK_READ = 0x15,
    HOST_SVC_SHARED_AREA = 0x63,
    HOST_SVC_MOUSE = 0x72,
    HOST_SVC_73 = 0x73,
    HOST_SVC_77 = 0x77,
    HOST_SVC_KEY_TABLE = 0x83,
    HOST_SVC_CALLBACKS = 0x8D,
    HOST_SVC_MUSIC_LOAD = 0xB9,
    HOST_SVC_MUSIC_RELEASE = 0xBA,
    HOST_SVC_MUSIC_PLAY = 0xBB,
};

// A block of `size` bytes the host writes from `dest` on: the offset wraps inside the segment, as
// a real-mode copy's would, so it lies in up to two pieces of linear memory (the second one from
// offset 0 of the segment, empty when there is no wrap).
struct LinearPiece {
    uint32_t start;
    uint32_t size;
};

struct WrappedBlock {
    LinearPiece pieces[2];
};

constexpr WrappedBlock wrapped_block(FarPtr dest, uint16_t size) {
    const uint32_t room = 0x10000u - dest.off;
    const uint32_t first = room < size ? room : size;
    return WrappedBlock{{{uint32_t{dest.seg} * 16 + dest.off, first}, {uint32_t{dest.seg} * 16, size - first}}};
}
