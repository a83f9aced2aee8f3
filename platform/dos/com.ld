/* A .COM file: one segment, loaded at offset 0x100 behind the PSP. The start-up comes first because
   DOS enters at the first byte; the bss follows the file's last byte and the stack takes the top of
   the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

BRIM_STACK_RESERVE = 4096;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.* .text.startup .text.startup.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { KEEP(*(.init_array .init_array.* .ctors .ctors.*)) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array*) *(.dtors*) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run by our start-up: make the object constexpr-initialised")
ASSERT(__bss_end + BRIM_STACK_RESERVE <= 0x10000, "the program does not fit one 64 KB segment with its stack")
