// What the stand-in host's parts must agree on beyond the programs' own contract
// (hostlink/host_contract.h: the service codes and the signature), for the service core, the
// simulated host and HOST.COM: how a block the host writes for the program lies in memory.
// Freestanding, like the core.
#pragma once

#include <stdint.h>

#include "hostlink/host_contract.h"
#include "platform/platform.h"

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
