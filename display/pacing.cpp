// Retrace waits: busy loops on bit 3 of Input Status 1, with interrupts left on.
#include "display/pacing.h"

#include "platform/platform.h"
#include "platform/vga_ports.h"

void retrace_end_wait() {
    while ((port_in8(INPUT_STATUS_1) & STATUS_RETRACE) != 0) {
    }
}

void retrace_start_wait() {
    while ((port_in8(INPUT_STATUS_1) & STATUS_RETRACE) == 0) {
    }
}

void retrace_wait() {
    // A retrace already under way at the call is not the one waited for.
    retrace_end_wait();
    retrace_start_wait();
}

void frames_wait(uint16_t n) {
    // Decremented before the test, so 0 wraps round to 65536 waits.
    do {
        retrace_wait();
        --n;
    } while (n != 0);
}
