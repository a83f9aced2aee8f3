/*
 * Steps through a looping list of timed register writes. Starting checks the bytes and sets the
 * first command due; the caller then takes writes until none is due, and advances the clock before
 * asking again. The command bytes are not copied.
 */
#include "host/imf_sequencer.h"

#include "host/imf_format.h"

namespace {

uint16_t wait_of(const uint8_t* commands, uint16_t i) {
    const uint8_t* c = commands + uint32_t{i} * IMF_COMMAND_BYTES;
    return static_cast<uint16_t>(c[2] | c[3] << 8);
}

// The last non-zero wait before the last command; 0 if there is none.
uint16_t last_wait_of(const uint8_t* commands, uint16_t count) {
    uint16_t last = 0;
    for (uint16_t i = 0; i + 1 < count; ++i)
        if (const uint16_t w = wait_of(commands, i); w != 0) last = w;
    return last;
}

}  // namespace

uint32_t imf_pass_ticks(const uint8_t* commands, uint16_t bytes) {
    if (bytes == 0 || bytes % IMF_COMMAND_BYTES != 0) return 0;
    const uint16_t count = static_cast<uint16_t>(bytes / IMF_COMMAND_BYTES);
    uint32_t ticks = 0;
    for (uint16_t i = 0; i + 1 < count; ++i) ticks += wait_of(commands, i);
    // Waits 10, 0, 5, 7 give 15 + 5 = 20: the final 7 is replaced by the last non-zero wait before
    // it.
    return ticks == 0 ? 0 : ticks + last_wait_of(commands, count);
}

bool imf_sequencer_start(ImfSequencer& s, const uint8_t* commands, uint16_t bytes) {
    // Cleared first, so after a failed start count is 0 and the other calls do nothing.
    s = ImfSequencer{nullptr, 0, 0, 0, 0};
    if (imf_pass_ticks(commands, bytes) == 0) return false;
    s.commands = commands;
    s.count = static_cast<uint16_t>(bytes / IMF_COMMAND_BYTES);
    s.last_wait = last_wait_of(commands, s.count);
    return true;
}

bool imf_sequencer_next(ImfSequencer& s, ImfWrite& out) {
    if (s.count == 0 || s.due_in > 0) return false;
    const uint8_t* c = s.commands + uint32_t{s.next} * IMF_COMMAND_BYTES;
    out = ImfWrite{c[0], c[1]};
    const bool last = s.next + 1 == s.count;
    // Added rather than assigned, so that lateness carries over: 3 ticks behind with a wait of 10
    // leaves 7.
    s.due_in += last ? s.last_wait : wait_of(s.commands, s.next);
    s.next = last ? 0 : static_cast<uint16_t>(s.next + 1);
    return true;
}

void imf_sequencer_advance(ImfSequencer& s, uint16_t ticks) {
    if (s.count == 0) return;
    s.due_in -= ticks;
    if (s.due_in < -IMF_MAX_LAG_TICKS) s.due_in = -IMF_MAX_LAG_TICKS;
}
