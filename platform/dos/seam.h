// The DOS backend of the seam (platform.h declares each call and its rule): each call is a few
// instructions of inline assembly, so the pixel loops above it cost what they would cost written
// by hand.
//
// g++ -m16 emits 32-bit code with operand-size prefixes and assumes CS = DS = ES = SS. These calls
// therefore reach other segments through FS, which the compiler never uses, and load it anew at
// every access; nothing here leaves ES or DS changed. Offsets go in as zero-extended 32-bit
// registers so that any register can address them.
#pragma once

#include <stdint.h>

#include "platform/vga_ports.h"

inline uint8_t port_in8(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void port_out8(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

inline void port_out16(uint16_t port, uint16_t value) { asm volatile("outw %0, %w1" : : "a"(value), "Nd"(port)); }

inline uint8_t vga_read8(uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(VGA_SEGMENT), "r"(static_cast<uint32_t>(offset)));
    return value;
}

inline void vga_write8(uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)"
                 :
                 : "r"(VGA_SEGMENT), "q"(value), "r"(static_cast<uint32_t>(offset)));
}

inline void vga_write16(uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%2)"
                 :
                 : "r"(VGA_SEGMENT), "r"(value), "r"(static_cast<uint32_t>(offset)));
}

// The "memory" clobbers make the far accesses the compiler barriers platform.h promises.
inline uint8_t far_read8(FarPtr p) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(p.seg), "r"(static_cast<uint32_t>(p.off))
                 : "memory");
    return value;
}

inline uint16_t far_read16(FarPtr p) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %w0"
                 : "=r"(value)
                 : "r"(p.seg), "r"(static_cast<uint32_t>(p.off))
                 : "memory");
    return value;
}

inline void far_write8(FarPtr p, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)"
                 :
                 : "r"(p.seg), "q"(value), "r"(static_cast<uint32_t>(p.off))
                 : "memory");
}

inline void far_write16(FarPtr p, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%2)"
                 :
                 : "r"(p.seg), "r"(value), "r"(static_cast<uint32_t>(p.off))
                 : "memory");
}

// The runs are string-instruction loops on 16-bit registers: the source segment goes into FS and
// video memory into ES once per run, and ES is ours again afterwards (a far call from the host that
// comes in meanwhile saves and restores both). Each loop runs count times, so a count of 0 must
// not reach it.
inline void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    if (count == 0) return;
    uint16_t si = src.off, di = dest, cx = count;
    asm volatile(
        "movw %[seg], %%fs\n\t"
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n"
        "1:\n\t"
        "lodsb %%fs:(%%si), %%al\n\t"
        "testb %%al, %%al\n\t"
        "jz 2f\n\t"
        "movb %%al, %%es:(%%di)\n"
        "2:\n\t"
        "addw %w[step], %%di\n\t"
        "decw %%cx\n\t"
        "jnz 1b\n\t"
        "popw %%es"
        : "+S"(si), "+D"(di), "+c"(cx)
        : [seg] "rm"(src.seg), [vga] "i"(VGA_SEGMENT), [step] "r"(step)
        : "eax", "memory", "cc");
}

inline void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count) {
    if (count == 0) return;
    uint16_t si = src.off, di = dest, cx = count;
    asm volatile(
        "movw %[seg], %%fs\n\t"
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n\t"
        "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
        "popw %%es"
        : "+S"(si), "+D"(di), "+c"(cx)
        : [seg] "rm"(src.seg), [vga] "i"(VGA_SEGMENT)
        : "memory");
}

// AH holds the Map Mask of the next pixel and shifts along the planes.
inline void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    if (count == 0) return;
    uint16_t si = src.off, di = dest, cx = count;
    uint16_t ax = static_cast<uint16_t>((1u << plane) << 8);
    asm volatile(
        "movw %[seg], %%fs\n\t"
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n"
        "1:\n\t"
        "movb %%ah, %%al\n\t"
        "outb %%al, %%dx\n\t"
        "lodsb %%fs:(%%si), %%al\n\t"
        "movb %%al, %%es:(%%di)\n\t"
        "shlb $1, %%ah\n\t"
        "cmpb $0x10, %%ah\n\t"
        "jne 2f\n\t"
        "movb $1, %%ah\n\t"
        "incw %%di\n"
        "2:\n\t"
        "decw %%cx\n\t"
        "jnz 1b\n\t"
        "popw %%es"
        : "+S"(si), "+D"(di), "+c"(cx), "+a"(ax)
        : [seg] "rm"(src.seg), [vga] "i"(VGA_SEGMENT), "d"(SEQ_DATA)
        : "memory", "cc");
}

inline void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count) {
    if (count == 0) return;
    uint16_t si = from, di = to, cx = count;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n\t"
        "pushw %%es\n\t"
        "popw %%fs\n\t"
        "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
        "popw %%es"
        : "+S"(si), "+D"(di), "+c"(cx)
        : [vga] "i"(VGA_SEGMENT)
        : "memory");
}

// BX holds the distance from the first destination to the second.
inline void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    if (count == 0) return;
    uint16_t si = from, di = to, cx = count;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n\t"
        "pushw %%es\n\t"
        "popw %%fs\n"
        "1:\n\t"
        "lodsb %%fs:(%%si), %%al\n\t"
        "movb %%al, %%es:(%%di)\n\t"
        "movb %%al, %%es:(%%bx,%%di)\n\t"
        "incw %%di\n\t"
        "decw %%cx\n\t"
        "jnz 1b\n\t"
        "popw %%es"
        : "+S"(si), "+D"(di), "+c"(cx)
        : [vga] "i"(VGA_SEGMENT), "b"(static_cast<uint16_t>(also_to - to))
        : "eax", "memory", "cc");
}

inline void vga_fill16(uint16_t offset, uint16_t value, uint16_t words) {
    if (words == 0) return;
    uint16_t di = offset, cx = words;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %[vga]\n\t"
        "popw %%es\n\t"
        "rep stosw %%ax, %%es:(%%di)\n\t"
        "popw %%es"
        : "+D"(di), "+c"(cx)
        : [vga] "i"(VGA_SEGMENT), "a"(value)
        : "memory");
}

// INT 3 with every register of the request loaded. BP, SP and SS stay ours and the host keeps
// them, so the Regs pointer waits on the stack across the call together with our DS and ES.
// Stack while the handler runs, from SP up: Regs pointer (4), our ES (2), our DS (2).
inline void host_request(Regs& regs) {
    Regs* r = &regs;
    asm volatile(
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "pushl %%eax\n\t"
        "movw 2(%%eax), %%bx\n\t"
        "movw 4(%%eax), %%cx\n\t"
        "movw 6(%%eax), %%dx\n\t"
        "movw 8(%%eax), %%si\n\t"
        "movw 10(%%eax), %%di\n\t"
        "movw 12(%%eax), %%es\n\t"
        "pushw 14(%%eax)\n\t"
        "movw (%%eax), %%ax\n\t"
        "popw %%ds\n\t"
        "int $3\n\t"
        // What the handler left: DS and AX go on the stack until our DS is back.
        "pushw %%ds\n\t"
        "pushw %%ax\n\t"
        "movw 10(%%esp), %%ds\n\t"
        "movl 4(%%esp), %%eax\n\t"
        "movw %%bx, 2(%%eax)\n\t"
        "movw %%cx, 4(%%eax)\n\t"
        "movw %%dx, 6(%%eax)\n\t"
        "movw %%si, 8(%%eax)\n\t"
        "movw %%di, 10(%%eax)\n\t"
        "movw %%es, 12(%%eax)\n\t"
        "popw (%%eax)\n\t"
        "popw 14(%%eax)\n\t"
        "addl $4, %%esp\n\t"
        "popw %%es\n\t"
        "popw %%ds"
        : "+a"(r)
        :
        : "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

// INT 21h function 2. DOS returns the character in AL.
inline void dos_put_char(uint8_t c) {
    uint16_t ax = 0x0200;
    asm volatile("int $0x21" : "+a"(ax) : "d"(static_cast<uint16_t>(c)) : "cc");
}

// INT 21h function 0x35: the vector comes back in ES:BX; ES is ours again afterwards.
inline FarPtr dos_get_vector(uint8_t number) {
    uint16_t seg, off;
    asm volatile(
        "pushw %%es\n\t"
        "int $0x21\n\t"
        "movw %%es, %w0\n\t"
        "popw %%es"
        : "=r"(seg), "=b"(off)
        : "a"(static_cast<uint16_t>(0x3500 | number))
        : "cc");
    return FarPtr{seg, off};
}

inline void inspect_note(InspectNote, int16_t, int16_t, int16_t, int16_t) {}

inline void interrupts_off() { asm volatile("cli" : : : "memory"); }
inline void interrupts_on() { asm volatile("sti" : : : "memory"); }

inline uint16_t data_segment() {
    uint16_t ds;
    asm("movw %%ds, %w0" : "=r"(ds));
    return ds;
}

// Far procedures. The host's far call arrives with our DS but with the host's stack and any ES;
// the compiled code needs SS = DS = ES and a clean upper half of ESP, so the entry moves onto a
// stack of our own (brim_far_stack), calls the function, and returns far with its 32-bit result in
// DX:AX. It keeps FS too: the call may interrupt one of the far accesses above between its segment
// load and its access. The entry changes AX, CX, DX and the flags; everything else, BP included,
// comes back as it was. One call at a time, with interrupts off, so one stack serves them all.
struct FarProc {
    void (*entry)();
};

extern "C" uint8_t brim_far_stack[];
#define BRIM_FAR_STACK_SIZE 1024

#define BRIM_FAR_PROC_STRING(x) #x
#define BRIM_FAR_PROC_TOP(size) "$(brim_far_stack+" BRIM_FAR_PROC_STRING(size) ")"

#define BRIM_FAR_PROC(entry, impl)                                                   \
    extern "C" uint32_t brim_far_body_##entry() { return impl(); }                  \
    extern "C" void brim_far_entry_##entry();                                        \
    asm(".pushsection .text.brim_far_entry_" #entry ",\"ax\",@progbits\n"            \
        ".globl brim_far_entry_" #entry "\n"                                         \
        "brim_far_entry_" #entry ":\n\t"                                             \
        "pushw %es\n\t"                                                              \
        "pushw %fs\n\t"                                                              \
        "movw %ss, %cx\n\t"                                                          \
        "movl %esp, %edx\n\t"                                                        \
        "movw %ds, %ax\n\t"                                                          \
        "movw %ax, %es\n\t"                                                          \
        "movw %ax, %ss\n\t"                                                          \
        "movl " BRIM_FAR_PROC_TOP(BRIM_FAR_STACK_SIZE) ", %esp\n\t"                  \
        "pushw %cx\n\t"                                                              \
        "pushl %edx\n\t"                                                             \
        "cld\n\t"                                                                    \
        "calll brim_far_body_" #entry "\n\t"                                         \
        "movl %eax, %edx\n\t"                                                        \
        "shrl $16, %edx\n\t"                                                         \
        "lssl (%esp), %esp\n\t"                                                      \
        "popw %fs\n\t"                                                               \
        "popw %es\n\t"                                                               \
        "lretw\n"                                                                    \
        ".popsection");                                                              \
    FarProc entry { &brim_far_entry_##entry }

inline FarPtr far_proc_address(FarProc& entry) {
    uint16_t cs;
    asm("movw %%cs, %w0" : "=r"(cs));
    return FarPtr{cs, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry.entry))};
}

// A block of our memory lent to the host. Its far address gets the segment that puts the block at
// the smallest offset, 0 for a 16-byte aligned block.
inline FarPtr lent_block_address(void* block, uint16_t /*size*/) {
    const uint16_t linear = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(block));
    return FarPtr{static_cast<uint16_t>(data_segment() + (linear >> 4)), static_cast<uint16_t>(linear & 15)};
}

// The host writes straight into our memory: nothing to bring back.
inline void lent_block_refresh(void* /*block*/, uint16_t /*size*/) {}
