// The start-up of every .COM file we build. DOS enters at offset 0x100 with CS = DS = ES = SS = the
// PSP's segment and all free memory given to us. The .COM is one 64 KB segment: code, data, bss and,
// at its top, the stack.
#include <stdint.h>

int16_t program_main();

extern "C" [[noreturn]] void brim_dos_exit(uint8_t code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}

extern "C" [[noreturn]] void brim_dos_main() { brim_dos_exit(static_cast<uint8_t>(program_main())); }

// Word 2 of the PSP is the segment just past our memory block; the whole 64 KB must lie below it
// before the stack can go to the top. The stack pointer is loaded in the instruction right after
// SS, so no interrupt sees a half-made stack; the upper half of ESP is zero because the compiled
// code addresses the stack through ESP. Nothing runs before the bss is zero: there are no static
// constructors. Too little memory ends the program with code 8, DOS's own code for it.
asm(".pushsection .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    "_start:\n\t"
    "cld\n\t"
    "movw %cs, %ax\n\t"
    "movw 2, %dx\n\t"
    "subw %ax, %dx\n\t"
    "cmpw $0x1000, %dx\n\t"
    "jb 1f\n\t"
    "movw %ax, %ss\n\t"
    "movl $0xFFFC, %esp\n\t"
    "movw $__bss_start, %di\n\t"
    "movw $__bss_end, %cx\n\t"
    "subw %di, %cx\n\t"
    "xorb %al, %al\n\t"
    "rep stosb\n\t"
    "movw $0x1000, %bx\n\t"
    "movb $0x4A, %ah\n\t"
    "int $0x21\n\t"
    "calll brim_dos_main\n"
    "1:\n\t"
    "movw $(0x4C00 + 8), %ax\n\t"
    "int $0x21\n"
    ".popsection");
