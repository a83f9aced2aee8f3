// Interrupts held off for a scope and afterwards as they were before it, not simply turned on: a
// routine that may run inside an interrupt or a host request must not let the timer in where its
// caller had kept it out.
#pragma once

#include <stdint.h>

class InterruptsHeld {
public:
    InterruptsHeld() { asm volatile("pushfw\n\tpopw %w0\n\tcli" : "=r"(flags_) : : "memory"); }
    ~InterruptsHeld() { asm volatile("pushw %w0\n\tpopfw" : : "r"(flags_) : "memory", "cc"); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    uint16_t flags_;
};
