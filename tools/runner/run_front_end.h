// Where a run is played live: a front end (the window) shows each frame, hands what a person does
// to the host, and plays the music. The runner owns this interface and drives it; a front end only
// implements it, so the front end's folder depends on the runner's and never the other way.
//
// The machine's time moves only while the program runs, and the program runs only while no
// front-end call is under way: a call may hold the run for as long as it likes (a pause, a single
// step) and the run goes on from the same dot when it returns.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/sim/sim_host.h"
#include "platform/sim/frame.h"
#include "platform/sim/machine.h"
#include "platform/sim/shown_frames.h"
#include "tools/runner/host_music.h"
#include "tools/runner/program_view.h"
#include "tools/runner/run_options.h"
#include "tools/runner/run_rewind.h"

// Thrown from a front-end call when the person has closed the front end: the run stops there.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// What a front end is opened on. All of it outlives the front end.
struct FrontEndSetup {
    sim::Machine& machine;
    sim::SimHost* host;  // nullptr without the host: nobody to hand input to
    HostMusic* music;    // the music to play; nullptr for none
    std::string program;
    bool verbose = false;  // the sound library may say why there is no sound
    WindowOptions window{};
    ProgramView view{};  // what an inspection of the run reads of the program
    RunRewind* rewind = nullptr;  // the run's past; nullptr when it keeps none
};

class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    // Frame `frame.number` whole, once the beam has passed its last row: at the next retrace,
    // before retrace(). A DAC change during the display shows from its row, as in a recording.
    virtual void frame_shown(const sim::Frame& frame) = 0;
    // A vertical retrace has begun: what the person did since the last one reaches the host now,
    // as a script's event at this frame would, so a recording of it plays back to the same frames.
    virtual void retrace(uint64_t frame) = 0;
    // A seek (RunRewind::seek) has brought the run to `frame`, whose frame_shown() comes next: the
    // sound queued is stale, and the machine's time now is the base of real-time pacing.
    virtual void went_to(uint64_t frame) { (void)frame; }
};

// Opens a front end; throws BadInput naming its option when none can be opened.
using FrontEndOpener = std::function<std::unique_ptr<RunFrontEnd>(const FrontEndSetup&)>;

// A front end opened on a machine and given every frame and retrace for as long as the machine
// runs, so it must outlive the run. Listeners the machine had before it see each retrace first
// (the recorder); those added after see what the front end handed the host (the --record file).
class RewindRing;

class LiveFrontEnd {
public:
    // With `ring`, the frames a seek runs over are neither shown nor given the front end's input.
    LiveFrontEnd(const FrontEndOpener& open, const FrontEndSetup& setup, RewindRing* ring = nullptr);
    LiveFrontEnd(const LiveFrontEnd&) = delete;
    LiveFrontEnd& operator=(const LiveFrontEnd&) = delete;

    RunFrontEnd& front_end() { return *front_end_; }

private:
    std::unique_ptr<RunFrontEnd> front_end_;
    std::optional<sim::ShownFrames> shown_;
};
