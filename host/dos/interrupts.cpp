#include "host/dos/interrupts.h"

#include "host/host_protocol.h"

extern "C" {

uint8_t host_timer_chain;
uint8_t host_keyboard_chain;
dos::DosFarPtr host_timer_previous;
dos::DosFarPtr host_keyboard_previous;
uint8_t host_end_code;
uint8_t host_int3_depth;
uint16_t host_deferred_return[3];  // IP, CS and flags of the code the deferred work interrupts
volatile uint8_t host_deferred_busy;
void (*host_deferred_work)();

// One stack per entry: the timer may interrupt a request while DOS has interrupts on.
alignas(4) uint8_t host_int3_stack[4096];
alignas(4) uint8_t host_int3_nested_stack[512];
alignas(4) uint8_t host_timer_stack[2048];
alignas(4) uint8_t host_keyboard_stack[512];
alignas(4) uint8_t host_deferred_stack[2048];

}  // extern "C"

// The common body of the entries. The interrupted SS:ESP is kept on the new stack and reloaded
// with LSS, so the switch back cannot be split by an interrupt; SS is loaded right before ESP for
// the same reason. Code, data and stack of the host share one segment, so CS gives DS.
#define HOST_ENTRY_PROLOGUE(stack, size)      \
    "pushw %ds\n\t"                           \
    "pushw %es\n\t"                           \
    "pushw %fs\n\t"                           \
    "pushw %gs\n\t"                           \
    "pushal\n\t"                              \
    "movw %ss, %cx\n\t"                       \
    "movl %esp, %edx\n\t"                     \
    "movw %cs, %ax\n\t"                       \
    "movw %ax, %ds\n\t"                       \
    "movw %ax, %es\n\t"                       \
    "movw %ax, %ss\n\t"                       \
    "movl $(" stack "+" size "), %esp\n\t"    \
    "pushw %cx\n\t"                           \
    "pushl %edx\n\t"                          \
    "movzwl %dx, %edx\n\t"                    \
    "movzwl %cx, %ecx\n\t"                    \
    "pushl %edx\n\t"                          \
    "pushl %ecx\n\t"                          \
    "cld\n\t"

#define HOST_ENTRY_EPILOGUE                   \
    "addl $8, %esp\n\t"                       \
    "lssl (%esp), %esp\n\t"                   \
    "popal\n\t"                               \
    "popw %gs\n\t"                            \
    "popw %fs\n\t"                            \
    "popw %es\n\t"                            \
    "popw %ds\n\t"

// INT 3 begins with a jump over the signature, which the children look for in the handler's
// first 256 bytes. A request made while another is served (from a callback the host called) gets
// a stack of its own and the nested service, which refuses it: the outer request's registers and
// the core's state stay untouched. INT clears IF, so nothing comes between the test and the count.
asm(".pushsection .text.host_int3_entry,\"ax\",@progbits\n"
    ".globl host_int3_entry\n"
    "host_int3_entry:\n\t"
    "jmp 1f\n\t"
    ".ascii \"" HOST_SIGNATURE_TEXT "\"\n"
    "1:\n\t"
    "cmpb $0, %cs:host_int3_depth\n\t"
    "jne 2f\n\t"
    "incb %cs:host_int3_depth\n\t"
    HOST_ENTRY_PROLOGUE("host_int3_stack", "4096")
    "calll host_int3_service\n\t"
    HOST_ENTRY_EPILOGUE
    "decb %cs:host_int3_depth\n\t"
    "iretw\n"
    "2:\n\t"
    HOST_ENTRY_PROLOGUE("host_int3_nested_stack", "512")
    "calll host_int3_nested_service\n\t"
    HOST_ENTRY_EPILOGUE
    "iretw\n"
    ".popsection");

// The hardware interrupts either return or jump on to the handler that was installed before ours;
// the flags that CMPB changes are the ones IRET brings back from the stack anyway.
#define HOST_HARDWARE_ENTRY(name, stack, size, service, chain, previous) \
    asm(".pushsection .text." name ",\"ax\",@progbits\n"                \
        ".globl " name "\n" name ":\n\t"                                \
        HOST_ENTRY_PROLOGUE(stack, size)                                \
        "calll " service "\n\t"                                         \
        HOST_ENTRY_EPILOGUE                                             \
        "cmpb $0, %cs:" chain "\n\t"                                    \
        "jne 1f\n\t"                                                    \
        "iretw\n"                                                       \
        "1:\n\t"                                                        \
        "ljmpw *%cs:" previous "\n"                                     \
        ".popsection")

HOST_HARDWARE_ENTRY("host_timer_entry", "host_timer_stack", "2048", "host_timer_service", "host_timer_chain",
                    "host_timer_previous");
HOST_HARDWARE_ENTRY("host_keyboard_entry", "host_keyboard_stack", "512", "host_keyboard_service",
                    "host_keyboard_chain", "host_keyboard_previous");

// Runs on the child's own stack and data segment, as if the child had asked to end.
asm(".pushsection .text.host_end_child,\"ax\",@progbits\n"
    ".globl host_end_child\n"
    "host_end_child:\n\t"
    "movb %cs:host_end_code, %al\n\t"
    "movb $0x4C, %ah\n\t"
    "int $0x21\n"
    ".popsection");

// The interrupted code arrives here by the timer's IRET with interrupts off; the frame pushed for
// the last IRET is the one the timer interrupt found.
asm(".pushsection .text.host_deferred_entry,\"ax\",@progbits\n"
    ".globl host_deferred_entry\n"
    "host_deferred_entry:\n\t"
    "pushw %cs:host_deferred_return+4\n\t"
    "pushw %cs:host_deferred_return+2\n\t"
    "pushw %cs:host_deferred_return\n\t"
    HOST_ENTRY_PROLOGUE("host_deferred_stack", "2048")
    "calll host_deferred_service\n\t"
    HOST_ENTRY_EPILOGUE
    "iretw\n"
    ".popsection");

asm(".pushsection .text.host_plain_iret,\"ax\",@progbits\n"
    ".globl host_plain_iret\n"
    "host_plain_iret:\n\t"
    "iretw\n"
    ".popsection");

FarPtr host_code_address(void (*entry)()) {
    uint16_t cs;
    asm("movw %%cs, %w0" : "=r"(cs));
    return FarPtr{cs, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry))};
}

InterruptFrame read_interrupt_frame(FarPtr at) {
    InterruptFrame f;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&f);
    for (uint16_t i = 0; i < sizeof f; ++i) bytes[i] = far_read8(far_add(at, i));
    return f;
}

void write_interrupt_frame(FarPtr at, const InterruptFrame& f) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&f);
    for (uint16_t i = 0; i < sizeof f; ++i) far_write8(far_add(at, i), bytes[i]);
}

void end_interrupted_child(InterruptFrame& frame, uint8_t exit_code) {
    host_end_code = exit_code;
    const FarPtr stub = host_code_address(&host_end_child);
    frame.cs = stub.seg;
    frame.ip = stub.off;
}

namespace {
constexpr uint16_t FLAG_INTERRUPTS = 0x0200;
}

bool defer_until_return(FarPtr interrupted, void (*work)()) {
    if (host_deferred_busy) return false;
    InterruptFrame f = read_interrupt_frame(interrupted);
    host_deferred_busy = 1;
    host_deferred_work = work;
    host_deferred_return[0] = f.ip;
    host_deferred_return[1] = f.cs;
    host_deferred_return[2] = f.flags;
    const FarPtr entry = host_code_address(&host_deferred_entry);
    f.ip = entry.off;
    f.cs = entry.seg;
    f.flags = static_cast<uint16_t>(f.flags & ~FLAG_INTERRUPTS);
    write_interrupt_frame(interrupted, f);
    return true;
}

extern "C" void host_deferred_service(uint16_t, uint16_t) {
    if (host_deferred_return[2] & FLAG_INTERRUPTS) interrupts_on();
    host_deferred_work();
    interrupts_off();
    host_deferred_busy = 0;
}
