// Machine states in a run: the ones it was asked to save, at the end of their frames, and the
// one it goes on from. A run from a state runs the program from its start with the input the
// state holds and every output held back, to the retrace at which the state was taken; there the
// machine and the host must be byte for byte the state's, and the run's own input and outputs
// take over. The programs run as native code, so their call stack cannot be written to a file;
// running them again to the same place is exact because the machine is deterministic, and the
// comparison proves it arrived.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "tools/files/bad_input.h"
#include "tools/files/output_file.h"
#include "tools/runner/machine_state_file.h"
#include "tools/runner/run_outputs.h"

// The state of `machine` and `host` (none with --no-host) as it stands; `base` gives the program,
// the build, the archive and the host options.
MachineStateFile capture_machine_state(sim::Machine& machine, sim::SimHost* host, const MachineStateFile& base);

// Writes each asked-for state when the retrace after its frame begins.
class StateSaver {
public:
    StateSaver(sim::Machine& machine, sim::SimHost* host, std::vector<SaveStateOutput>& outputs, MachineStateFile base);
    void at_retrace(uint64_t frame);
    // Notes for the states whose frame never ended.
    std::vector<std::string> finish(uint64_t ended_at);

private:
    sim::Machine& machine_;
    sim::SimHost* host_;
    std::vector<SaveStateOutput>& outputs_;
    MachineStateFile base_;
};

// Brings a run to a state. Made before the host, so that the host's input for the next frame
// comes from the run's own script.
class StateReplay {
public:
    // `go_on` is called at the state's moment, once the machine has been found equal to it.
    StateReplay(sim::Machine& machine, MachineStateFile state, std::string name, std::function<void()> go_on);
    // The host the replay feeds from the state's input (none with --no-host).
    void set_host(sim::SimHost* host);
    // Throws StateMismatch naming the state when the machine arrives elsewhere.
    void at_retrace(uint64_t frame);
    bool arrived() const { return arrived_; }
    uint64_t frame() const { return state_.frame; }
    // How much of the program's output was written before the state.
    size_t output_before() const { return output_before_; }

private:
    sim::Machine& machine_;
    sim::SimHost* host_ = nullptr;
    MachineStateFile state_;
    std::string name_;
    std::function<void()> go_on_;
    bool arrived_ = false;
    size_t output_before_ = 0;
};

// The machine did not arrive at the state: the run stops there, with this one line.
class StateMismatch : public BadInput {
public:
    using BadInput::BadInput;
};

// The state's input as a script for the host.
InputScript state_input(const MachineStateFile& state);
