// What the scene lends the host: a far block request over HostReserve, a far no-op, and the music
// block it has the host load.
#include "animscene/animscene_state.h"
#include "animscene/scene_blocks.h"
#include "hostlink/host_services.h"

namespace {
constexpr uint16_t FIRST_BLOCK_BYTES = 16;

uint32_t reserve_block_request_body() {
    const uint16_t taken = reserve_block_count;
    reserve_block_count = static_cast<uint16_t>(taken + 1);
    if (taken > 1) return 0;
    const FarPtr reserve = lent_block_address(HostReserve, HOST_RESERVE_BYTES);
    const uint16_t offset = taken == 0 ? 0 : FIRST_BLOCK_BYTES;
    return uint32_t{reserve.seg} << 16 | offset;
}

uint32_t empty_callback_body() { return 0; }
}  // namespace

alignas(16) uint8_t HostReserve[HOST_RESERVE_BYTES];
uint16_t reserve_block_count;
uint32_t music_handle;

BRIM_FAR_PROC(reserve_block_request, reserve_block_request_body);
BRIM_FAR_PROC(empty_callback, empty_callback_body);

void callbacks_register() {
    const FarPtr table = svc_callbacks();
    // A null table would put our three fields over the interrupt vector table.
    if (table.seg == 0 && table.off == 0) return;
    const FarPtr request = far_proc_address(reserve_block_request);
    const FarPtr no_op = far_proc_address(empty_callback);
    far_write16(far_add(table, 2), data_segment());
    far_write16(far_add(table, 4), request.off);
    far_write16(far_add(table, 6), request.seg);
    far_write16(far_add(table, 8), no_op.off);
    far_write16(far_add(table, 10), no_op.seg);
}

void music_load() { music_handle = svc_music_load(SCENE_MUSIC, SCENE_MUSIC_BYTES); }
