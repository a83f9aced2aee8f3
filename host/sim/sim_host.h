// The stand-in host inside the simulated PC: the service core on the emulated machine, with the
// archive from a file, the KeyTable and mouse from the input script, and the trace.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string_view>
#include <span>
#include <vector>

#include "host/host_core.h"
#include "host/input_script.h"
#include "host/sim/archive_source.h"
#include "platform/sim/machine.h"

namespace sim {

// Where the host keeps its things in the simulated PC's memory.
constexpr FarPtr HOST_HANDLER{0x2000, 0x0000};   // the INT 3 handler, 512 bytes
constexpr FarPtr HOST_KEY_TABLE{0x2000, 0x0200}; // 128 bytes, one per scan code
constexpr FarPtr HOST_CALLBACK_TABLE{0x2000, 0x0280};
constexpr FarPtr HOST_SHARED_AREA{0x3000, 0x0000};  // 64 KB
constexpr uint16_t HOST_HANDLER_SIZE = 512;

// Plays music blocks for the host; the simulator's player renders them to samples.
class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    virtual bool load(std::span<const uint8_t> block) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};

struct SimHostOptions {
    std::shared_ptr<const ArchiveSource> archive_source;  // when set, the archive; else `archive`
    std::vector<uint8_t> archive;
    InputScript input;
    // The presses and releases that went with input's events, one pair an event, for a replay of
    // what a window gave (none for a script).
    std::vector<AppliedInput> applied;
    std::vector<uint32_t> fail_open;
    bool no_music = false;
    std::function<void(std::string_view line)> trace;  // each trace line, without its newline; empty: none
    FarPtr handler = HOST_HANDLER;
    uint16_t signature_offset = 3;  // where inside the handler the signature begins
    MusicDevice* music = nullptr;
    bool keep_requests = false;  // keep every request with its result (served_requests)
};

// A request as the program made it and as the host answered it.
struct ServedRequest {
    uint64_t frame;
    Regs in;
    Regs out;
};

class SimHost final : public Int3Service, private HostMachine {
public:
    SimHost(Machine& machine, SimHostOptions options);

    void serve(Regs& regs) override;
    void trace_exit(int code) { core_.trace_exit(code); }

    // Live input, from a window or a page: the KeyTable byte of a scan code, and the mouse (with
    // the buttons that also went down or up since the last call, unseen in the state).
    void set_key(uint8_t scan_code, bool down);
    void set_mouse(MouseReading mouse, uint16_t pressed = 0, uint16_t released = 0);
    // The keys and the mouse as they are now (the program sees the mouse at its next poll).
    bool key_held(uint8_t scan_code) const;
    MouseReading mouse_reading() const { return mouse_.now(); }

    // Every request so far, with keep_requests.
    const std::vector<ServedRequest>& served_requests() const { return served_; }

    // Every key and mouse change the host has applied, from the script or a window, stamped
    // with the frame it came in: the input that brings a replay to the same place.
    const std::vector<AppliedInput>& applied_input() const { return applied_; }
    // Until `frame` begins the program is woken no later than then, whatever the script holds:
    // a replay must reach the retrace a state was taken at even while the program waits.
    void wake_by(uint64_t frame) { wake_by_ = frame; }
    // From now on the input is `script`'s events after the frame under way; the KeyTable and the
    // mouse stay as they are until one changes them.
    void replace_input(InputScript script);
    // What a run put back to an earlier retrace keeps of the host's lists: how many requests and
    // applied changes there were then (the lists only grow, so their first entries are those).
    struct Counts {
        size_t applied = 0;
        size_t served = 0;
    };
    Counts counts() const { return {applied_.size(), served_.size()}; }
    void cut_to(Counts counts);
    // From now on the input is these changes, with the presses and releases that went with them,
    // from the frame under way on: a run that goes over frames it played gets what it got then.
    void replay_input(const std::vector<AppliedInput>& changes);
    // The script the host takes its input from now.
    const InputScript& input() const { return options_.input; }
    // The host's state beside the machine's: the core's blocks, music and mouse latch, the mouse
    // with the presses and releases no poll has taken yet.
    void visit_state(StateIo& io);

private:
    // HostMachine
    uint8_t read8(FarPtr p) override;
    void write8(FarPtr p, uint8_t value) override;
    bool may_write(FarPtr dest, uint16_t size) override;
    uint32_t frame() override;
    uint32_t archive_size() override;
    uint16_t archive_copy(uint32_t offset, FarPtr dest, uint16_t count) override;
    MouseInput mouse() override { return mouse_.take(); }
    bool music_load(uint32_t offset, uint32_t length) override;
    void music_play() override;
    void music_stop() override;
    uint32_t far_call(FarPtr proc, uint16_t ds) override;
    void trace(const char* line) override;
    void refuse(const char* what, FarPtr where) override;

    void install_handler();
    void apply_input_until(uint64_t frame);
    AppliedInput edges_of(size_t event) const;
    static HostConfig make_config(const SimHostOptions& o);

    Machine& machine_;
    SimHostOptions options_;
    std::shared_ptr<const ArchiveSource> archive_;
    HostCore core_;
    MouseEdges mouse_;
    size_t next_event_ = 0;
    std::vector<AppliedInput> applied_;
    std::vector<ServedRequest> served_;
    uint64_t wake_by_ = 0;
};

}  // namespace sim
