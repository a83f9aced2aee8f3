#include "host/dos/service_machine.h"

#include "host/dos/frame_clock.h"
#include "host/dos/host_process.h"
#include "host/dos/child_input.h"
#include "host/dos/opl2_music.h"
#include "platform/dos/dos_api.h"
#include "platform/dos/interrupt_guard.h"

namespace {

constexpr uint32_t VIDEO_AND_ROM = 0xA0000;
constexpr uint32_t MCB_BYTES = 16;
constexpr uint32_t PSP_BYTES = 256;
constexpr uint16_t MCB_CHAIN_MAX = 1024;  // more blocks than that is a broken chain

bool overlaps(uint32_t start, uint32_t size, uint32_t other, uint32_t other_size) {
    return start < other + other_size && other < start + size;
}

// Does [start, start + size) cover any byte of a memory control block? The chain is walked anew
// at every check: the child may have resized its block and so made a new one.
bool touches_mcb(uint16_t first, uint32_t start, uint32_t size) {
    uint16_t seg = first;
    for (uint16_t n = 0; n < MCB_CHAIN_MAX; ++n) {
        if (overlaps(start, size, uint32_t{seg} * 16, MCB_BYTES)) return true;
        const uint8_t kind = far_read8(FarPtr{seg, 0});
        if (kind != 'M') return false;  // 'Z' ends the chain
        seg = static_cast<uint16_t>(seg + far_read16(FarPtr{seg, 3}) + 1);
    }
    return false;
}

}  // namespace

uint16_t dos_first_mcb() {
    uint16_t seg, off;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es" : "=r"(seg), "=b"(off) : "a"(0x5200) : "cc");
    return far_read16(FarPtr{seg, static_cast<uint16_t>(off - 2)});
}

uint8_t DosMachine::read8(FarPtr p) { return far_read8(p); }
void DosMachine::write8(FarPtr p, uint8_t value) { far_write8(p, value); }

bool DosMachine::may_write(FarPtr dest, uint16_t size) {
    if (size == 0) return true;
    const uint32_t child_psp = uint32_t{dos::current_psp()} * 16;
    for (const LinearPiece& piece : wrapped_block(dest, size).pieces) {
        if (piece.size == 0) continue;
        if (piece.start < own_end || piece.start + piece.size > VIDEO_AND_ROM) return false;
        if (events_start != 0 && overlaps(piece.start, piece.size, events_start, events_end - events_start)) return false;
        if (overlaps(piece.start, piece.size, child_psp, PSP_BYTES)) return false;
        if (touches_mcb(first_mcb, piece.start, piece.size)) return false;
    }
    return true;
}

uint32_t DosMachine::frame() { return frame_clock_frame(); }

uint16_t DosMachine::archive_copy(uint32_t offset, FarPtr dest, uint16_t count) {
    if (offset >= archive_bytes) return 0;
    if (archive_bytes - offset < count) count = static_cast<uint16_t>(archive_bytes - offset);
    const WrappedBlock block = wrapped_block(dest, count);
    const auto first = static_cast<uint16_t>(block.pieces[0].size);
    const auto rest = static_cast<uint16_t>(block.pieces[1].size);
    AsHost as_host;
    dos::seek(archive, offset, 0);
    uint16_t got = dos::read(archive, dest, first);
    if (got == first && rest != 0) got = static_cast<uint16_t>(got + dos::read(archive, FarPtr{dest.seg, 0}, rest));
    return got;
}

MouseInput DosMachine::mouse() { return input_mouse(); }

bool DosMachine::music_load(uint32_t offset, uint32_t length) {
    return opl2_music_load(archive, archive_bytes, offset, length);
}
void DosMachine::music_play() { opl2_music_play(); }
void DosMachine::music_stop() { opl2_music_stop(); }

// The far procedure returns with DX:AX; it keeps BX, SI, DI, BP, ES and the stack.
uint32_t DosMachine::far_call(FarPtr proc, uint16_t ds) {
    InterruptsHeld held;
    uint16_t ax, dx;
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %w[seg]\n\t"
        "pushw %w[off]\n\t"
        "movw %w[ds], %%ds\n\t"
        "lcallw *(%%esp)\n\t"
        "addl $4, %%esp\n\t"
        "popw %%ds"
        : "=a"(ax), "=d"(dx)
        : [seg] "r"(proc.seg), [off] "r"(proc.off), [ds] "r"(ds)
        : "ecx", "memory", "cc");
    return uint32_t{dx} << 16 | ax;
}

void DosMachine::trace(const char* line) {
    trace_file.text(line);
    trace_file.text("\n");
    // A log: each line goes to DOS as it is made, so a run that is ended keeps what it did.
    trace_file.flush();
}

void DosMachine::refuse(const char* what, FarPtr where) {
    if (refused) return;
    refused = true;
    refusal = what;
    refused_at = where;
}
