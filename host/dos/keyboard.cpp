// The KeyTable from our own keyboard interrupt (INT 9), when no script drives it.
#include "host/dos/break_handlers.h"
#include "host/dos/input_state.h"
#include "host/dos/interrupts.h"
#include "platform/dos/dos_api.h"

uint8_t host_key_table[128];

namespace {
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_BREAK = 0x46;
}  // namespace

// Make codes set a key, break codes (bit 7) clear it; the 0xE0 prefix of the extended keys is
// skipped, so they count as their plain twins. The BIOS does not see the keys: nothing piles up in
// its buffer for the shell after the run, and its Ctrl-Break is ours to see: Ctrl with 0x46 (Break
// on the enhanced keyboard, E0 46, or Scroll Lock, as the BIOS takes it too).
extern "C" void host_keyboard_service(uint16_t, uint16_t) {
    const uint8_t code = port_in8(0x60);
    if (code == SCAN_BREAK && host_key_table[SCAN_CTRL] != 0) host_break_seen = 1;
    if (code != 0xE0 && code != 0xE1) host_key_table[code & 0x7F] = (code & 0x80) ? 0 : 1;
    host_keyboard_chain = 0;
    port_out8(0x20, 0x20);
}

void keyboard_hook() {
    const FarPtr previous = dos::get_vector(KEYBOARD_VECTOR);
    host_keyboard_previous = dos::DosFarPtr{previous.off, previous.seg};
    dos::set_vector(KEYBOARD_VECTOR, host_code_address(&host_keyboard_entry));
}
