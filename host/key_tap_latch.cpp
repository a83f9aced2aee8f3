/*
 * Delays the release of a key tapped between two retraces, with one bit per key in each of three
 * tables. take answers whether a keyboard code applies now; a break code it holds back is handed
 * out later by retrace. Tapping 0x1C gives true, then 0x9C gives false; the first retrace clears
 * the fresh bit and the second calls release(0x1C).
 */
#include "host/key_tap_latch.h"

namespace {
void set(uint8_t* bits, uint8_t byte, uint8_t bit) { bits[byte] = static_cast<uint8_t>(bits[byte] | bit); }
void clear(uint8_t* bits, uint8_t byte, uint8_t bit) { bits[byte] = static_cast<uint8_t>(bits[byte] & ~bit); }
}  // namespace

bool KeyTapLatch::take(uint8_t code) {
    const uint8_t key = code & 0x7F;
    const uint8_t byte = key >> 3;
    const uint8_t bit = static_cast<uint8_t>(1u << (key & 7));
    const bool down = (down_[byte] & bit) != 0;
    const bool waiting = (waiting_[byte] & bit) != 0;
    if ((code & 0x80) == 0) {
        // A press while the release waits falls through: it cancels that release and counts as
        // fresh again.
        if (down && !waiting) return true;  // the keyboard's repeat
        set(down_, byte, bit);
        set(fresh_, byte, bit);
        clear(waiting_, byte, bit);
        busy_ = true;
        return true;
    }
    if (waiting) return false;
    if (!down) return true;
    if ((fresh_[byte] & bit) != 0) {
        set(waiting_, byte, bit);
        return false;
    }
    clear(down_, byte, bit);
    return true;
}

void KeyTapLatch::retrace(void (*release)(uint8_t key)) {
    if (!busy_) return;
    bool left = false;
    for (uint8_t byte = 0; byte < KEYS / 8; ++byte) {
        // A key pressed since the last retrace has now been down over this one: its release waits
        // for the next.
        const uint8_t due = static_cast<uint8_t>(waiting_[byte] & ~fresh_[byte]);
        waiting_[byte] = static_cast<uint8_t>(waiting_[byte] & ~due);
        down_[byte] = static_cast<uint8_t>(down_[byte] & ~due);
        fresh_[byte] = 0;
        if (waiting_[byte] != 0) left = true;
        for (uint8_t i = 0; (due >> i) != 0; ++i)
            if (((due >> i) & 1) != 0) release(static_cast<uint8_t>(byte << 3 | i));
    }
    // Stays set while a release still waits, or the next retrace would return early and the key
    // would stay down.
    busy_ = left;
}
