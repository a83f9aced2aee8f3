// A machine fault: the program or the host did something the emulated PC refuses (a far access
// outside memory, a request that would write outside it, a call to code that is not there).
#pragma once

#include <stdint.h>

#include <stdexcept>
#include <string>

namespace sim {

class MachineFault : public std::runtime_error {
public:
    MachineFault(const std::string& what, uint32_t linear) : std::runtime_error(what), linear_(linear) {}
    uint32_t linear() const { return linear_; }

private:
    uint32_t linear_;
};

// The program waits for something that can never happen (no more input will come).
class MachineStalled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run reached the frame limit it was given.
class FrameLimitReached : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sim
