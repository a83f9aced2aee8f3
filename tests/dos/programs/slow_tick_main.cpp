// SLOWTICK.COM: stays resident on INT 1Ch, the BIOS's user tick, and spends about 2.5 ms in every
// tick (2500 reads of port 0x61, each a bus cycle of about a microsecond), as a slow resident
// program or a slow BIOS would. A host that let the BIOS tick run at a retrace would make its child
// miss that retrace.
#include "platform/dos/dos_api.h"
#include "platform/platform.h"

extern "C" {
dos::DosFarPtr slow_tick_previous;
void slow_tick_entry();
}

asm(".pushsection .text.slow_tick_entry,\"ax\",@progbits\n"
    ".globl slow_tick_entry\n"
    "slow_tick_entry:\n\t"
    "pushw %ax\n\t"
    "pushw %cx\n\t"
    "movw $2500, %cx\n"
    "1:\n\t"
    "inb $0x61, %al\n\t"
    "loop 1b\n\t"
    "popw %cx\n\t"
    "popw %ax\n\t"
    "ljmpw *%cs:slow_tick_previous\n"
    ".popsection");

int16_t program_main() {
    const FarPtr previous = dos::get_vector(0x1C);
    slow_tick_previous = dos::DosFarPtr{previous.off, previous.seg};
    uint16_t cs;
    asm("movw %%cs, %w0" : "=r"(cs));
    dos::set_vector(0x1C, FarPtr{cs, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&slow_tick_entry))});
    uint16_t ax = 0x3100;  // resident with the whole 64 KB segment
    asm volatile("int $0x21" : "+a"(ax) : "d"(static_cast<uint16_t>(0x1000)) : "memory", "cc");
    return 1;
}
