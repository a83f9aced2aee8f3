// A run's past, kept in memory so a person can go back to any frame already played: a ring of
// states taken at retraces (the machine, the host, the music, the program's statics and its stack),
// each sharing the pages it has in common with the one before, thinned evenly when they would pass
// their bound. A seek puts back the nearest state at or before the frame asked for and runs the
// frames between without showing them, on the input the branch had; it then hands the frame to the
// front end and the run goes on from there with what the person does next.
//
// A state is taken once the run has spent some forty times what the last one cost since it, so
// the ring costs at most about a fortieth of the run's time, whatever a frame costs.
#pragma once

#include <stdint.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "tools/runner/host_music.h"
#include "tools/runner/input_recording.h"
#include "tools/runner/program_stack.h"
#include "tools/runner/program_statics.h"
#include "tools/runner/run_rewind.h"

struct RewindSetup {
    sim::Machine& machine;
    sim::SimHost* host = nullptr;  // none with --no-host
    HostMusic* music = nullptr;    // none when nobody hears it
    ProgramStack& stack;
    ProgramStatics statics;
    size_t limit = 64u << 20;  // bytes
    std::string unavailable;  // why this run cannot go back; empty when it can
};

class RewindRing final : public RunRewind {
public:
    // A state costs at most 1/STATE_COST_SHARE of the run's time between two states.
    static constexpr int STATE_COST_SHARE = 40;

    explicit RewindRing(RewindSetup setup);
    ~RewindRing() override;
    RewindRing(const RewindRing&) = delete;
    RewindRing& operator=(const RewindRing&) = delete;

    std::string unavailable() const override { return unavailable_; }
    uint64_t played() const override { return played_; }
    bool seek(uint64_t frame) override;
    RewindFigures figures() const override;

    // The machine's retrace hook: a seek asked for is carried out here, and a state kept when due.
    void at_retrace(uint64_t frame);
    // Whether frame `frame`'s picture is wanted (none of the frames a seek runs over).
    bool shows(uint64_t frame) const;
    // Frame `frame` has been handed to the front end; true when a seek brought the run to it (the
    // front end is told with went_to() first).
    bool shown(uint64_t frame);
    // At the front end's retrace: whether its input is the run's. A run that plays on after a
    // seek cuts the branch here.
    bool live_at(uint64_t frame);
    // Whether the retrace under way is the run's own, for the --record file.
    bool recording() const { return mode_ == Mode::Live && !pending_; }
    // The recording that holds the branch on screen; a seek cuts it too.
    void set_recording(InputRecording* recording) { recording_ = recording; }
    // Called when the machine has been put back, before the frames a seek runs over.
    void on_put_back(std::function<void()> f) { on_put_back_ = std::move(f); }

    // The ring's memory: each page of a state's bytes, shared between states that hold it alike.
    struct Page;
    struct State;

private:
    enum class Mode { Live, Replaying, Held };

    void keep_state(uint64_t frame);
    void thin_out();
    void put_parts_back(const State& s);
    void cut_branch(uint64_t frame);
    std::chrono::nanoseconds cpu_now() const;

    sim::Machine& machine_;
    sim::SimHost* host_;
    HostMusic* music_;
    ProgramStack& stack_;
    ProgramStatics statics_;
    size_t limit_;
    std::string unavailable_;
    InputRecording* recording_ = nullptr;
    std::function<void()> on_put_back_;

    std::vector<std::unique_ptr<State>> states_;  // by frame
    std::shared_ptr<size_t> page_bytes_;          // the bytes of the pages alive
    size_t own_bytes_ = 0;                        // the bytes of the states beside their pages
    Mode mode_ = Mode::Live;
    bool music_heard_ = false;  // a front end renders the music
    std::optional<uint64_t> pending_;  // a seek asked for
    uint64_t target_ = 0;              // the frame the run is going to
    std::optional<uint64_t> arrived_;  // the frame a seek brought the run to, until it is shown
    uint64_t played_ = 0;
    // The input of the branch while it runs over frames it played: the host's list at the seek.
    std::vector<AppliedInput> branch_;
    InputScript script_rest_;  // the run's own script, for when a seek has arrived
    bool script_kept_ = false;
    std::chrono::nanoseconds spent_since_state_{};  // the run's CPU time since the last state
    std::chrono::nanoseconds last_cost_{};
    std::chrono::nanoseconds last_seen_{};
};
