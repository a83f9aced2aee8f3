// The KeyTable from our own keyboard interrupt (INT 9), when no script drives it.
#include "host/dos/break_handlers.h"
#include "host/dos/child_input.h"
#include "host/dos/interrupts.h"
#include "host/key_tap_latch.h"
#include "platform/dos/dos_api.h"

uint8_t host_key_table[128];
volatile uint8_t host_key_touched[128 / 8];

namespace {
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_BREAK = 0x46;
constexpr uint8_t HELD_MAX = 64;  // far more than a person types in a frame

bool g_ctrl_down;
bool g_hold;
KeyTapLatch g_taps;  // the interrupts' own: neither runs while the other does
uint8_t g_held[HELD_MAX];
volatile uint8_t g_held_in, g_held_out;  // the keyboard interrupt writes, the retrace's reads
// The keyboard left the retrace something to do. One test is all a quiet keyboard may cost the
// retrace's interrupt, after which the program must still find the retrace on.
volatile bool g_retrace_work;

void apply(uint8_t code) { host_key_set(code & 0x7F, (code & 0x80) ? 0 : 1); }
void release(uint8_t key) { host_key_set(key, 0); }
}  // namespace

// Make codes set a key, break codes (bit 7) clear it; the 0xE0 prefix of the extended keys is
// skipped, so they count as their plain twins. The BIOS does not see the keys: nothing piles up in
// its buffer for the shell after the run, and its Ctrl-Break is ours to see: Ctrl with 0x46 (Break
// on the enhanced keyboard, E0 46, or Scroll Lock, as the BIOS takes it too).
extern "C" void host_keyboard_service(uint16_t, uint16_t) {
    const uint8_t code = port_in8(0x60);
    if (code == SCAN_BREAK && g_ctrl_down) host_break_seen = 1;
    if ((code & 0x7F) == SCAN_CTRL) g_ctrl_down = (code & 0x80) == 0;
    if (code != 0xE0 && code != 0xE1) {
        if (!g_hold) {
            if (g_taps.take(code)) apply(code);
        } else if (static_cast<uint8_t>(g_held_in - g_held_out) < HELD_MAX) {
            g_held[g_held_in % HELD_MAX] = code;
            g_held_in = static_cast<uint8_t>(g_held_in + 1);
        }
        g_retrace_work = true;
    }
    host_keyboard_chain = 0;
    port_out8(0x20, 0x20);
}

void keyboard_hold_changes() { g_hold = true; }

namespace {
// A key changes at most once a retrace, so a tap shorter than a frame is still seen for one: its
// release waits for the next retrace, and what came after it with it, in order.
void apply_held() {
    uint8_t changed[128 / 8] = {};
    while (g_held_out != g_held_in) {
        const uint8_t code = g_held[g_held_out % HELD_MAX];
        const uint8_t key = code & 0x7F;
        const uint8_t bit = static_cast<uint8_t>(1u << (key & 7));
        if (changed[key >> 3] & bit) return;
        changed[key >> 3] = static_cast<uint8_t>(changed[key >> 3] | bit);
        apply(code);
        g_held_out = static_cast<uint8_t>(g_held_out + 1);
    }
}
}  // namespace

// Live, a tap's release waits until the key has been down over a retrace (key_tap_latch.h);
// recorded, every change waits for a retrace.
void keyboard_apply_changes() {
    if (!g_retrace_work) return;
    if (g_hold) {
        apply_held();
        g_retrace_work = g_held_out != g_held_in;
    } else {
        g_taps.retrace(&release);
        g_retrace_work = g_taps.busy();
    }
}

void keyboard_hook() {
    const FarPtr previous = dos::get_vector(KEYBOARD_VECTOR);
    host_keyboard_previous = dos::DosFarPtr{previous.off, previous.seg};
    dos::set_vector(KEYBOARD_VECTOR, host_code_address(&host_keyboard_entry));
}
