/*
 * Answers the programs' INT 3 requests inside the simulated PC: serve() hands the registers to the
 * core, which comes back through the HostMachine methods for memory, archive blocks, music and far
 * calls. Input takes another path: at a retrace start the script's due events go through set_key
 * and set_mouse, the entry points live input uses too, which update the key table or the mouse and
 * log the change in applied_. That log, given to replay_input, becomes the script of a later run.
 */
#include "host/sim/sim_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sim/fault.h"

namespace sim {

namespace {
constexpr uint32_t VECTOR_TABLE_END = 0x500;  // the vector table and the BIOS data area
constexpr uint32_t VIDEO_AND_ROM = 0xA0000;
constexpr uint32_t HOST_PRIVATE_START = 0x20000;
constexpr uint32_t HOST_PRIVATE_END = 0x30000;

// Both ranges are half-open: 16 bytes at 0x1FFF0 end just below 0x20000 and do not overlap a range
// starting there, while 17 bytes do.
bool overlaps(uint32_t a, uint32_t size, uint32_t lo, uint32_t hi) { return a < hi && a + size > lo; }
}  // namespace

HostConfig SimHost::make_config(const SimHostOptions& o) {
    HostConfig c{};
    c.shared_area = HOST_SHARED_AREA;
    c.key_table = HOST_KEY_TABLE;
    c.callback_table = HOST_CALLBACK_TABLE;
    c.no_music = o.no_music;
    c.tracing = static_cast<bool>(o.trace);
    for (uint32_t off : o.fail_open)
        if (c.fail_open_count < sizeof c.fail_open / sizeof c.fail_open[0]) c.fail_open[c.fail_open_count++] = off;
    return c;
}

// The members' declaration order matters: options_ is filled first, then archive_ may move the
// bytes out of it and core_ is configured from it. The callbacks registered below hold `this`, so
// the host must live as long as the machine can call them.
SimHost::SimHost(Machine& machine, SimHostOptions options)
    : machine_(machine), options_(std::move(options)),
      archive_(options_.archive_source ? options_.archive_source
                                       : std::make_shared<ArchiveBytes>(std::move(options_.archive))),
      core_(*this, make_config(options_)) {
    machine_.vga.set_unchained_mode();
    install_handler();
    // Events stamped frame 0 take effect here, before the first retrace.
    apply_input_until(0);
    machine_.add_frame_listener([this](RasterClock::Event e, uint64_t f) {
        if (e == RasterClock::Event::RetraceStart) apply_input_until(f);
    });
    machine_.set_wake_source([this](uint64_t after) {
        const uint64_t next = options_.input.next_frame_after(after);
        // The earlier of the next event and wake_by_ wins, where next 0 means no event is left:
        // after frame 40, with an event at 60 and wake_by_ 50, the answer is 50.
        if (wake_by_ > after && (next == 0 || next > wake_by_)) return wake_by_;
        return next;
    });
}

void SimHost::replace_input(InputScript script) {
    const uint64_t now = machine_.frame();
    std::erase_if(script.events, [now](const InputEvent& e) { return e.frame < now; });
    options_.input = std::move(script);
    // Presses and releases are matched to events by index, so the old ones would attach to the
    // wrong events of the new script.
    options_.applied.clear();
    next_event_ = 0;
    wake_by_ = 0;
}

// The script position and the applied and served lists are not part of this state; after loading,
// cut_to and replay_input bring them into line. Held keys are in the machine's memory, not here.
void SimHost::visit_state(StateIo& io) {
    core_.visit_state(io);
    mouse_.visit_state(io);
}

void SimHost::cut_to(Counts counts) {
    if (counts.applied < applied_.size()) applied_.resize(counts.applied);
    if (counts.served < served_.size()) served_.resize(counts.served);
}

void SimHost::replay_input(const std::vector<AppliedInput>& changes) {
    const uint64_t now = machine_.frame();
    InputScript script;
    std::vector<AppliedInput> edges;
    // Both lists are filled in step, so that event i still finds its presses and releases at index
    // i after earlier frames are dropped.
    for (const AppliedInput& a : changes) {
        if (a.event.frame < now) continue;
        script.events.push_back(a.event);
        edges.push_back(a);
    }
    options_.input = std::move(script);
    options_.applied = std::move(edges);
    next_event_ = 0;
    wake_by_ = 0;
}

void SimHost::install_handler() {
    // A jump over the signature to an IRET; the machine dispatches the vector to the core, so the
    // bytes are there for the programs' signature search.
    const uint32_t base = linear(options_.handler);
    std::vector<uint8_t> code(HOST_HANDLER_SIZE, 0x90);
    const size_t sig = options_.signature_offset;
    const size_t iret = std::min<size_t>(sig + HOST_SIGNATURE_LENGTH, HOST_HANDLER_SIZE - 1);
    // A short jump takes two bytes and reaches at most 127 bytes forward, counted from its end.
    // With the signature at 3 and 13 characters long, the IRET is at 16 and the displacement is
    // 14.
    if (sig >= 2 && iret - 2 < 128) {
        code[0] = 0xEB;
        code[1] = static_cast<uint8_t>(iret - 2);
    }
    if (sig + HOST_SIGNATURE_LENGTH <= code.size())
        std::memcpy(code.data() + sig, HOST_SIGNATURE, HOST_SIGNATURE_LENGTH);
    code[iret] = OPCODE_IRET;
    machine_.memory.write_block(base, code);
    machine_.install_int3(options_.handler, this);
}

// Expects events in ascending frame order, since it stops at the first one not yet due.
// next_event_ only moves forward here, so an event is applied once.
void SimHost::apply_input_until(uint64_t frame) {
    const auto& events = options_.input.events;
    for (; next_event_ < events.size() && events[next_event_].frame <= frame; ++next_event_) {
        const InputEvent& e = events[next_event_];
        if (e.kind == InputEvent::Kind::Key)
            set_key(e.scan_code, e.down);
        else
            set_mouse(MouseReading{e.x, e.y, e.buttons}, edges_of(next_event_).pressed, edges_of(next_event_).released);
    }
}

AppliedInput SimHost::edges_of(size_t event) const {
    return event < options_.applied.size() ? options_.applied[event] : AppliedInput{};
}

// The registers are copied first because the core writes its answer over them. A request that ends
// in an exception is not recorded.
void SimHost::serve(Regs& regs) {
    if (!options_.keep_requests) return core_.serve(regs);
    const Regs in = regs;
    const uint64_t frame = machine_.frame();
    core_.serve(regs);
    served_.push_back(ServedRequest{frame, in, regs});
}

void SimHost::set_key(uint8_t scan_code, bool down) {
    // A repeated press or release that matches the table byte changes nothing and is not logged.
    if (scan_code >= 128 || key_held(scan_code) == down) return;
    machine_.memory.write8(linear(HOST_KEY_TABLE) + scan_code, down ? 1 : 0);
    InputEvent e;
    e.frame = static_cast<uint32_t>(machine_.frame());
    e.kind = InputEvent::Kind::Key;
    e.scan_code = scan_code;
    e.down = down;
    applied_.push_back(AppliedInput{e, 0, 0});
}

void SimHost::set_mouse(MouseReading mouse, uint16_t pressed, uint16_t released) {
    const MouseReading& was = mouse_.now();
    // A button pressed and released between two calls leaves the reading the same, so the presses
    // and releases must be tested too or the click would be lost.
    if (mouse.x == was.x && mouse.y == was.y && mouse.buttons == was.buttons && pressed == 0 && released == 0) return;
    mouse_.set(mouse, pressed, released);
    InputEvent e;
    e.frame = static_cast<uint32_t>(machine_.frame());
    e.kind = InputEvent::Kind::Mouse;
    e.x = mouse.x;
    e.y = mouse.y;
    e.buttons = static_cast<uint8_t>(mouse.buttons);
    applied_.push_back(AppliedInput{e, static_cast<uint8_t>(pressed), static_cast<uint8_t>(released)});
}

bool SimHost::key_held(uint8_t scan_code) const {
    return scan_code < 128 && machine_.memory.read8(linear(HOST_KEY_TABLE) + scan_code) != 0;
}

uint8_t SimHost::read8(FarPtr p) { return machine_.memory.read8(linear(p)); }
void SimHost::write8(FarPtr p, uint8_t value) { machine_.memory.write8(linear(p), value); }

// Checks the pieces after segment wrapping, since the tail of a block can land at the segment's
// start. The private range holds the handler, key table and callback table; the shared area begins
// right at its end and stays writable.
bool SimHost::may_write(FarPtr dest, uint16_t size) {
    if (size == 0) return true;
    for (const LinearPiece& piece : wrapped_block(dest, size).pieces) {
        const uint32_t a = piece.start, n = piece.size;
        if (n == 0) continue;
        if (!Memory::in_range(a, n)) return false;
        if (overlaps(a, n, 0, VECTOR_TABLE_END) || overlaps(a, n, HOST_PRIVATE_START, HOST_PRIVATE_END) ||
            overlaps(a, n, VIDEO_AND_ROM, MEMORY_SIZE))
            return false;
    }
    return true;
}

uint32_t SimHost::frame() { return static_cast<uint32_t>(machine_.frame()); }
uint32_t SimHost::archive_size() {
    // ArchiveOffsets are 32 bits: the programs cannot ask for anything further on.
    return static_cast<uint32_t>(std::min<uint64_t>(archive_->size(), 0xFFFFFFFFu));
}

uint16_t SimHost::archive_copy(uint32_t offset, FarPtr dest, uint16_t count) {
    // One read from the archive, then into memory in up to two pieces: the offset wraps inside
    // the segment, as a real-mode copy's would (the core has checked both pieces).
    std::vector<uint8_t> bytes(count);
    const auto n = static_cast<uint16_t>(archive_->read(offset, bytes));
    // For offset 0xFFF0 and 0x30 bytes read, 0x10 go up to the segment's end and the other 0x20 to
    // its offset 0. Without a wrap the second piece is empty.
    const uint16_t first = static_cast<uint16_t>(std::min<uint32_t>(n, 0x10000u - dest.off));
    const std::span<const uint8_t> got(bytes.data(), n);
    machine_.memory.write_block(linear(dest), got.first(first));
    machine_.memory.write_block(uint32_t{dest.seg} * 16, got.subspan(first));
    return n;
}

bool SimHost::music_load(uint32_t offset, uint32_t length) {
    const uint64_t size = archive_->size();
    // The offset is tested first so that size - offset cannot go below zero, and comparing with
    // that difference avoids a 32-bit sum that could wrap.
    if (offset >= size || length == 0 || length > size - offset) return false;
    // Without a device, a range inside the archive counts as loaded; with one, the device decides.
    if (!options_.music) return true;
    std::vector<uint8_t> block(length);
    if (archive_->read(offset, block) != length) return false;
    return options_.music->load(block);
}

void SimHost::music_play() {
    if (options_.music) options_.music->play();
}

void SimHost::music_stop() {
    if (options_.music) options_.music->stop();
}

uint32_t SimHost::far_call(FarPtr proc, uint16_t ds) { return machine_.far_call(proc, ds); }

// Call only when make_config found a trace function: calling an empty std::function throws
// std::bad_function_call.
void SimHost::trace(const char* line) { options_.trace(line); }

// Does not return: the fault leaves by exception, carrying the linear address of the refused
// place.
void SimHost::refuse(const char* what, FarPtr where) {
    char text[160];
    std::snprintf(text, sizeof text, "host refused a request: %s (%04X:%04X)", what, where.seg, where.off);
    throw MachineFault(text, linear(where));
}

}  // namespace sim
