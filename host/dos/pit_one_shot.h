// PIT channel 0 as a clock of absolute time and a one-shot alarm: times are in PIT ticks
// (1.193182 MHz) since an arbitrary start, kept in 32 bits that wrap; the counter of a one-shot run
// keeps counting down past 0 (from 0xFFFF on), so the time since the arming follows from the
// counter alone, once it is known whether the run has ended (pit_fired).
//
// Some emulators (DOSBox-X as npm's emulators 8.4.2 builds it) hold a mode 0 counter at 0 from the
// terminal count on, where an 8253/8254 counts on. Left alone, that stops the clock at each
// interrupt: whatever the interrupt waits for would seem to take no time, and every arming from
// it would come late by as long as the interrupt ran. pit_check_begin/end find such a counter,
// and pit_fired then starts a long run at once, from the time the run ended.
#pragma once

#include <stdint.h>

// A long run started now, the clock reading as its counter: for finding a first edge to aim from.
void pit_start_clock();
// A run that ends at once. Call pit_check_end at least a frame later, with interrupts held all the
// while: it notes whether the counter has gone on past 0.
void pit_check_begin();
void pit_check_end();
// At the interrupt of an armed run: it has ended.
void pit_fired();
uint32_t pit_now();
// The next interrupt at absolute time `target`, or as soon as may be if that has passed.
void pit_arm(uint32_t target);
// Channel 0 back to the BIOS's square wave of 65536 ticks (mode 3), as HOST.COM found it.
void pit_restore_bios_mode();

inline int32_t pit_since(uint32_t t, uint32_t reference) { return static_cast<int32_t>(t - reference); }
