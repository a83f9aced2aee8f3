#include "host/dos/break_handlers.h"

#include "host/dos/host_process.h"
#include "host/dos/interrupts.h"
#include "platform/dos/dos_api.h"

extern "C" {
volatile uint8_t host_break_seen;
volatile uint8_t host_critical_seen;
volatile uint8_t host_child_running;
}

// Code, data and stack of the host share one segment, so CS reaches the flags from any context;
// the handlers need no stack of their own and call nothing. CMPB changes flags that IRET brings
// back from the stack; the Abort path leaves the carry set on purpose, as DOS reads it after RETF.
asm(".pushsection .text.host_break_handlers,\"ax\",@progbits\n"
    ".globl host_break_entry\n"
    "host_break_entry:\n\t"
    "movb $1, %cs:host_break_seen\n\t"
    "cmpb $0, %cs:host_child_running\n\t"
    "je 1f\n\t"
    "cmpb $0, %cs:host_int3_depth\n\t"
    "jne 1f\n\t"
    "cmpb $0, %cs:host_own_io\n\t"
    "jne 1f\n\t"
    "stc\n\t"
    "lretw\n"
    "1:\n\t"
    "iretw\n"

    ".globl host_bios_break_entry\n"
    "host_bios_break_entry:\n\t"
    "movb $1, %cs:host_break_seen\n\t"
    "iretw\n"

    // AH bit 3: Fail allowed, bit 5: Ignore allowed. AL is the answer: 0 ignore, 2 abort, 3 fail.
    ".globl host_critical_entry\n"
    "host_critical_entry:\n\t"
    "movb $1, %cs:host_critical_seen\n\t"
    "cmpb $0, %cs:host_child_running\n\t"
    "je 1f\n\t"
    "cmpb $0, %cs:host_int3_depth\n\t"
    "jne 1f\n\t"
    "cmpb $0, %cs:host_own_io\n\t"
    "jne 1f\n\t"
    "movb $2, %al\n\t"
    "iretw\n"
    "1:\n\t"
    "movb $3, %al\n\t"
    "testb $0x08, %ah\n\t"
    "jnz 2f\n\t"
    "testb $0x20, %ah\n\t"
    "jz 2f\n\t"
    "movb $0, %al\n"
    "2:\n\t"
    "iretw\n"
    ".popsection");

void break_handlers_install() {
    host_break_seen = 0;
    host_critical_seen = 0;
    host_child_running = 0;
    dos::set_vector(0x23, host_code_address(&host_break_entry));
    dos::set_vector(0x24, host_code_address(&host_critical_entry));
    dos::set_vector(0x1B, host_code_address(&host_bios_break_entry));
}
