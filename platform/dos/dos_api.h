// The DOS functions the host and the probe programs use (INT 21h), as small inline wrappers. Buffers
// are far addresses: DS is switched to their segment for the call only. DOS reports failure with the
// carry flag.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

namespace dos {

constexpr int16_t NO_HANDLE = -1;

// Open for reading (mode 0), writing (1) or both (2); NO_HANDLE when DOS refuses.
inline int16_t open(const char* name, uint8_t mode) {
    uint16_t ax = static_cast<uint16_t>(0x3D00 | mode);
    uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(failed) : "d"(name) : "memory", "cc");
    return failed ? NO_HANDLE : static_cast<int16_t>(ax);
}

// Create or truncate.
inline int16_t create(const char* name) {
    uint16_t ax = 0x3C00;
    uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(failed) : "d"(name), "c"(0) : "memory", "cc");
    return failed ? NO_HANDLE : static_cast<int16_t>(ax);
}

// True when the handle was open.
inline bool close(int16_t handle) {
    uint16_t ax = 0x3E00;
    uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(failed) : "b"(handle) : "memory", "cc");
    return !failed;
}

// Bit 7 of an open's mode (DOS 3.0 on): EXEC does not copy the handle into the child's table.
constexpr uint8_t NO_INHERIT = 0x80;

// Create or truncate, for writing, as a handle no child gets. Function 3Ch has no such bit, so the
// file is made, closed and opened again with it; the extended open (6Ch) is no shortcut, as
// DOSBox-X's forgets the bit when it truncates.
inline int16_t create_private(const char* name) {
    const int16_t made = create(name);
    if (made == NO_HANDLE) return NO_HANDLE;
    close(made);
    return open(name, NO_INHERIT | 1);
}

// Read (function 0x3F) or write (0x40) through DS:DX: the number of bytes moved, 0 on failure.
inline uint16_t transfer(uint16_t function, int16_t handle, FarPtr buffer, uint16_t count) {
    uint16_t ax = function;
    uint8_t failed;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\tint $0x21\n\tpopw %%ds\n\tsetc %1"
                 : "+a"(ax), "=qm"(failed)
                 : "b"(handle), "r"(buffer.seg), "c"(count), "d"(buffer.off)
                 : "memory", "cc");
    return failed ? 0 : ax;
}

inline uint16_t read(int16_t handle, FarPtr buffer, uint16_t count) { return transfer(0x3F00, handle, buffer, count); }
inline uint16_t write(int16_t handle, FarPtr buffer, uint16_t count) { return transfer(0x4000, handle, buffer, count); }

// Moves the file position (whence 0 = from the start, 2 = from the end); the new position.
inline uint32_t seek(int16_t handle, uint32_t position, uint8_t whence) {
    uint16_t ax = static_cast<uint16_t>(0x4200 | whence);
    uint16_t dx = static_cast<uint16_t>(position);
    asm volatile("int $0x21"
                 : "+a"(ax), "+d"(dx)
                 : "b"(handle), "c"(static_cast<uint16_t>(position >> 16))
                 : "memory", "cc");
    return uint32_t{dx} << 16 | ax;
}

// A block of `paragraphs` x 16 bytes; its segment, 0 when there is not that much free.
inline uint16_t allocate(uint16_t paragraphs) {
    uint16_t ax = 0x4800;
    uint8_t failed;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(failed) : "b"(paragraphs) : "memory", "cc");
    return failed ? 0 : ax;
}

inline void release(uint16_t segment) {
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es" : "+a"(ax) : "r"(segment) : "memory", "cc");
}

inline FarPtr get_vector(uint8_t number) { return dos_get_vector(number); }

inline void set_vector(uint8_t number, FarPtr handler) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(static_cast<uint16_t>(0x2500 | number)), "r"(handler.seg), "d"(handler.off)
                 : "memory", "cc");
}

// The PSP of the program that runs now.
inline uint16_t current_psp() {
    uint16_t bx;
    asm volatile("int $0x21" : "=b"(bx) : "a"(0x6200) : "cc");
    return bx;
}

// Makes `psp` the current program's (function 50h): DOS finds handles in its table, and ends it
// on a Ctrl-Break or an Abort. Not from inside an interrupt that may have come in the middle of
// DOS: DOS 2 serves it on its own stack, which the interrupted call is using.
inline void set_current_psp(uint16_t psp) {
    asm volatile("int $0x21" : : "a"(0x5000), "b"(psp) : "memory", "cc");
}

// The far address of DOS's InDOS flag.
inline FarPtr in_dos_flag() {
    uint16_t seg, off;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es" : "=r"(seg), "=b"(off) : "a"(0x3400) : "cc");
    return FarPtr{seg, off};
}

// The exit code (low byte) and the kind of ending (high byte: 0 normal) of the last child.
inline uint16_t child_return_code() {
    uint16_t ax = 0x4D00;
    asm volatile("int $0x21" : "+a"(ax) : : "cc");
    return ax;
}

// A far address as DOS stores it in its own records: offset first.
struct DosFarPtr {
    uint16_t off;
    uint16_t seg;
};

// The parameter block of EXEC: environment (0 = ours), command tail, two FCBs.
struct ExecBlock {
    uint16_t environment;
    DosFarPtr tail;
    DosFarPtr fcb1;
    DosFarPtr fcb2;
};

// Loads and runs `program`; true when DOS started it. DOS may leave any register changed and brings
// back SS:SP only, so everything the compiled code relies on is pushed around the call, and the
// upper half of ESP is cleared in case the child left it set.
inline bool exec(const char* program, const ExecBlock& block) {
    uint16_t ax = 0x4B00;
    uint8_t failed;
    const char* dx = program;
    const ExecBlock* bx = &block;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "pushw %%fs\n\t"
        "pushw %%gs\n\t"
        "int $0x21\n\t"
        "movzwl %%sp, %%esp\n\t"
        "popw %%gs\n\t"
        "popw %%fs\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp\n\t"
        "setc %%cl\n\t"
        : "+a"(ax), "=c"(failed), "+d"(dx), "+b"(bx)
        :
        : "esi", "edi", "memory", "cc");
    return !failed;
}

}  // namespace dos
