// The host's interrupt handlers: INT 3 (the requests of the child), INT 8 (the timer that counts
// the frames) and INT 9 (the keyboard). Each entry is assembly that saves every register of the
// interrupted code on its stack, switches to the host's data segment and to a stack of its own,
// and calls a C++ service with the far address of what it saved. The service may change the saved
// registers; they are what the interrupted code gets back.
#pragma once

#include <stdint.h>

#include "platform/dos/dos_api.h"
#include "platform/platform.h"

// The interrupted code's registers as the entries leave them on its stack, lowest address first:
// PUSHAD's eight, then the segment registers, then what the interrupt itself pushed.
struct InterruptFrame {
    uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
    uint16_t gs, fs, es, ds;
    uint16_t ip, cs, flags;
};

extern "C" {
void host_int3_entry();
void host_timer_entry();
void host_keyboard_entry();
// Where a child that must end now is sent: it ends itself with exit code host_end_code.
void host_end_child();
// A plain IRET: INT 3 of a run without the host.
void host_plain_iret();
void host_deferred_entry();

// Set by a timer or keyboard service: 1 = go on to the handler that was there before us (its
// address in the *_previous variable), 0 = the service has acknowledged the interrupt itself.
extern uint8_t host_timer_chain;
extern uint8_t host_keyboard_chain;
extern dos::DosFarPtr host_timer_previous;
extern dos::DosFarPtr host_keyboard_previous;
extern uint8_t host_end_code;
// 1 while a request is being served (0 outside): the break handlers and the nested entry read it.
extern uint8_t host_int3_depth;

// The services, written in C++ elsewhere.
void host_int3_service(uint16_t frame_seg, uint16_t frame_off);
void host_int3_nested_service(uint16_t frame_seg, uint16_t frame_off);
void host_deferred_service(uint16_t frame_seg, uint16_t frame_off);
void host_timer_service(uint16_t frame_seg, uint16_t frame_off);
void host_keyboard_service(uint16_t frame_seg, uint16_t frame_off);
}

// The far address of one of the entries above, in the host's code segment.
FarPtr host_code_address(void (*entry)());

InterruptFrame read_interrupt_frame(FarPtr at);
void write_interrupt_frame(FarPtr at, const InterruptFrame& frame);

// Sends the interrupted code of `frame` to host_end_child instead of back where it was.
void end_interrupted_child(InterruptFrame& frame, uint8_t exit_code);

// Work that must not run inside a hardware interrupt (DOS file I/O: a disk driver waits for its
// own interrupt, which a PIC still busy with ours, or interrupts off, would hold back). The
// interrupted code is sent through host_deferred_entry on its way back: `work` runs there, on a
// stack of its own, with interrupts on as the interrupted code had them, and then the code goes on
// where it was, with its own flags. One at a time: false (and nothing done) while one is pending.
bool defer_until_return(FarPtr interrupted, void (*work)());
