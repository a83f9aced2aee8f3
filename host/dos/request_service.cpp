// The child's requests (INT 3), served by the core. Interrupts come in only as the request lets
// them: the entry runs with them off, DOS turns them on inside its calls, and every routine of the
// host that holds them off for a moment gives them back as it found them.
#include "host/dos/break_handlers.h"
#include "host/dos/interrupts.h"
#include "host/dos/page_dump.h"
#include "host/dos/run_control.h"
#include "host/dos/frame_clock.h"
#include "host/host_protocol.h"

namespace {

constexpr uint16_t PIC_MASK = 0x21;
constexpr uint8_t IRQ_TIMER = 0x01;

Regs regs_of(const InterruptFrame& f) {
    return Regs{static_cast<uint16_t>(f.eax), static_cast<uint16_t>(f.ebx), static_cast<uint16_t>(f.ecx),
                static_cast<uint16_t>(f.edx), static_cast<uint16_t>(f.esi), static_cast<uint16_t>(f.edi),
                f.es, f.ds};
}

uint32_t low_word(uint32_t e, uint16_t v) { return (e & 0xFFFF0000u) | v; }

}  // namespace

// The timer is held off at the PIC meanwhile, so that no retrace is counted, and no input event
// comes into force, in the middle of a request: its retrace is counted as soon as the request
// returns. A break or a critical error that DOS met during the request ends the child here, with
// the mask given back first.
extern "C" void host_int3_service(uint16_t frame_seg, uint16_t frame_off) {
    const uint8_t irq_mask = port_in8(PIC_MASK);
    port_out8(PIC_MASK, irq_mask | IRQ_TIMER);
    host_child_running = 1;  // only the child makes requests
    const FarPtr at{frame_seg, frame_off};
    InterruptFrame f = read_interrupt_frame(at);
    Regs r = regs_of(f);
    const uint16_t service = r.ax;
    run_core()->serve(r);
    if (service == SVC_MOUSE && run_options().dump == DumpMode::MouseRequests)
        page_dump(frame_clock_frame(), frame_clock_shown_start());
    f.eax = low_word(f.eax, r.ax);
    f.ebx = low_word(f.ebx, r.bx);
    f.ecx = low_word(f.ecx, r.cx);
    f.edx = low_word(f.edx, r.dx);
    f.esi = low_word(f.esi, r.si);
    f.edi = low_word(f.edi, r.di);
    f.es = r.es;
    DosMachine& m = run_machine();
    if (m.refused) {
        if (run_outcome().end == RunEnd::Exited) {
            run_end_child(RunEnd::Fault, f);
            run_fault(m.refusal, m.refused_at);
        }
    } else if (const RunEnd pending = run_pending_stop(); pending != RunEnd::Exited) {
        run_end_child(pending, f);
    }
    write_interrupt_frame(at, f);
    port_out8(PIC_MASK, irq_mask);
}

// A request from inside a callback of the host: the core is in the middle of the outer request,
// so this one is refused, with the place of its INT 3, and the outer one ends the child.
extern "C" void host_int3_nested_service(uint16_t frame_seg, uint16_t frame_off) {
    const InterruptFrame f = read_interrupt_frame(FarPtr{frame_seg, frame_off});
    run_machine().refuse("request made from inside a callback of the host",
                         FarPtr{f.cs, static_cast<uint16_t>(f.ip - 1)});
}
