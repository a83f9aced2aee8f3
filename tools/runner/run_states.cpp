/*
 * Captures a machine and its host as bytes, saves such captures at the end of chosen frames, and
 * checks that a replayed run has reached one. Saver and replay both act at a retrace and both go
 * through capture_machine_state(), so the bytes they write and compare are made the same way.
 */
#include "tools/runner/run_states.h"

#include "platform/sim/state_io.h"
#include "tools/files/bad_input.h"

namespace {
template <typename Part>
std::vector<uint8_t> fields_of(Part& part) {
    sim::StateWriter w;
    part.visit_state(w);
    return std::move(w.bytes);
}
}  // namespace

MachineStateFile capture_machine_state(sim::Machine& machine, sim::SimHost* host, const MachineStateFile& base) {
    // With no host, the host bytes and the input stay those of `base`. In a replay `base` is the
    // awaited state itself, so then only the machine bytes can differ.
    MachineStateFile s = base;
    // At the retrace that ends the frame: the frame number has moved on already.
    s.frame = machine.frame() - 1;
    s.machine = fields_of(machine);
    if (host) {
        s.host = fields_of(*host);
        s.input = host->applied_input();
    }
    return s;
}

StateSaver::StateSaver(sim::Machine& machine, sim::SimHost* host, std::vector<SaveStateOutput>& outputs,
                       MachineStateFile base)
    : machine_(machine), host_(host), outputs_(outputs), base_(std::move(base)) {}

void StateSaver::at_retrace(uint64_t frame) {
    for (SaveStateOutput& out : outputs_) {
        // `frame` is the one just beginning: a state asked for at frame 10 is written when 11
        // arrives.
        if (out.written || out.frame + 1 != frame) continue;
        out.file.write(encode_machine_state(capture_machine_state(machine_, host_, base_)));
        out.file.commit();
        out.written = true;
    }
}

std::vector<std::string> StateSaver::finish(uint64_t ended_at) {
    std::vector<std::string> notes;
    for (SaveStateOutput& out : outputs_) {
        if (out.written) continue;
        notes.push_back(out.file.path() + ": not written: frame " + std::to_string(out.frame) +
                        " never ended (the run ended at frame " + std::to_string(ended_at) + ")");
        out.file.discard();
        // Marked as dealt with, so that a second call gives no second note.
        out.written = true;
    }
    return notes;
}

StateReplay::StateReplay(sim::Machine& machine, MachineStateFile state, std::string name, std::function<void()> go_on)
    : machine_(machine), state_(std::move(state)), name_(std::move(name)), go_on_(std::move(go_on)) {}

void StateReplay::set_host(sim::SimHost* host) {
    host_ = host;
    if (host_) host_->wake_by(state_.frame + 1);
}

void StateReplay::at_retrace(uint64_t frame) {
    if (arrived_ || frame != state_.frame + 1) return;
    const MachineStateFile now = capture_machine_state(machine_, host_, state_);
    if (now.machine != state_.machine || now.host != state_.host)
        throw StateMismatch(name_, "does not match this run: the program run from its start with the state's input arrives "
                              "at another machine");
    // Set before the call, so that go_on_ already finds arrived() true and output_before() filled
    // in.
    arrived_ = true;
    output_before_ = machine_.output().size();
    go_on_();
}

InputScript state_input(const MachineStateFile& state) {
    InputScript script;
    for (const AppliedInput& a : state.input) script.events.push_back(a.event);
    return script;
}
