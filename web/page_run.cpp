// One run of a program in the browser: the simulated PC, the stand-in host and the music player, as in
// `brim run`, with the page in place of the window. Each shown frame goes to a buffer the page draws;
// the page's keyboard and mouse reach the host at each vertical retrace, as a script's events do; the
// music is rendered in step with the virtual clock.
//
// The page paces the run. At every shown frame the machine asks the page whether it is ahead (of the
// display's clock, or of the frame a test stepped to); if so, the program's stack is set aside with
// Asyncify and the browser gets its turn until the page wants the next frame. So the program's own
// busy waits stay what they are, and a 60 Hz or 144 Hz display cannot change its speed.
//
// A module instance holds one run: the page makes a new instance for each, so every run starts with
// the program's statics fresh, as a DOS load gives them. While the run is held, everything of it is
// in the instance's linear memory (the program's stack set aside by Asyncify included), so the page
// keeps copies of that memory as checkpoints and a seek puts one back (machine_state.js); the
// exports below the run's tell it where the memory's parts lie.
//
// Where the page holds, it may ask for an inspection of the machine (tools/examine, the same code as
// `brim inspect`): taken at the retrace that ends the frame, before anything else answers it.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/stack.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/music/music_player.h"
#include "host/sim/sim_host.h"
#include "hostlink/program_frame.h"
#include "platform/sim/frame.h"
#include "platform/sim/machine.h"
#include "platform/sim/shown_frames.h"
#include "tools/examine/examination.h"
#include "tools/examine/examination_json.h"
#include "tools/examine/examination_sheet.h"
#include "display/pages.h"
#include "sprites/sprite_list.h"
#if BRIM_PAGE_HAS_SPRITES
#include "titlemenu/titlemenu_state.h"
#endif

namespace {

// The page's side (machine_run.js provides Module.brim).
// 0: run on; 1: show this frame and hold; 2: hold without showing it (the page keeps a checkpoint).
EM_JS(int, page_frame_shown, (double frame), { return Module.brim.frameShown(frame) | 0; });
EM_ASYNC_JS(void, page_wait, (const uint8_t* rgba, double frame), { await Module.brim.wait(rgba, frame); });
// The music rendered since the last call, which the page copies.
EM_JS(void, page_samples, (const int16_t* samples, int count), { Module.brim.samples(samples, count); });
// The page's input for this retrace is due, if it keeps any (the keyboard pointer moves here).
// Nonzero when the music of this retrace is not to be heard (a seek runs through it).
EM_JS(int, page_retrace, (double frame), { return Module.brim.retrace && Module.brim.retrace(frame) ? 1 : 0; });
// -1 when no key changed, else the scan code with bit 8 set for a press.
EM_JS(int, page_next_key, (), { return Module.brim.nextKey(); });
// x | y << 9 | buttons << 18 | pressed << 20 | released << 22, in the 320x200 screen: the buttons
// held now, and those pressed and those released since the last call (a tap leaves the state as
// it was; the host keeps its click for the program's next polls).
EM_JS(int, page_mouse, (), { return Module.brim.mouse(); });
// Whether the page will hold at the end of this frame, so an inspection of it is to be kept.
EM_JS(int, page_holds_at, (double frame), { return Module.brim.holdsAt && Module.brim.holdsAt(frame) ? 1 : 0; });

// The program's statics an inspection reads (the scene keeps no sprite list).
ProgramView program_view() {
#if BRIM_PAGE_HAS_SPRITES
    return {&page_set, &page_parity, &menu_sprites};
#else
    return {&page_set, &page_parity, nullptr};
#endif
}


// The host's music on the player, which also knows whether the host has used it: until then an
// inspection shows no voices, as brim's does, whose player is made at the host's first call.
class PageMusic final : public sim::MusicDevice {
public:
    bool load(std::span<const uint8_t> block) override {
        used = true;
        return player.load(block);
    }
    void play() override {
        used = true;
        player.start();
    }
    void stop() override {
        used = true;
        player.stop();
    }
    brim::music::MusicPlayer player;
    bool used = false;
};

struct PageRun {
    sim::Machine machine;
    PageMusic music;
    std::optional<sim::SimHost> host;
    std::array<uint8_t, sim::FRAME_WIDTH * sim::FRAME_HEIGHT * 4> rgba{};
    // Rendered since the page last took them: handed over at each hold and whenever there are
    // this many (a stepped run may go thousands of frames without a hold), so the buffer stays small
    // and a checkpoint holds none of it.
    static constexpr size_t SAMPLES_HANDED_AT = 8192;
    std::vector<int16_t> samples;
    double music_seconds = 0.0;
    // Each frame as the beam draws it, whole once the beam has passed its last row: at the next
    // retrace, before that retrace's input and music.
    std::optional<sim::ShownFrames> shown;
    bool ended = false;  // the program has ended: the page draws the last frame itself
    std::optional<Inspection> inspection;  // of the frame the page holds at
    std::array<uint8_t, 256> opl{};        // the chip's registers, for the inspection
    std::string inspection_json_text;
    InspectionSheet sheet;

    // Only the frames the page draws are turned into RGBA: in a paced run the machine often runs
    // several frames between two of the display's refreshes, and a test steps hundreds at a time.
    void show_frame(const sim::Frame& frame) {
        if (ended) {
            to_rgba(frame);
            return;
        }
        const int hold = page_frame_shown(static_cast<double>(frame.number));
        if (hold == 0) return;
        if (hold == 1) to_rgba(frame);
        hand_samples();
        page_wait(hold == 1 ? rgba.data() : nullptr, static_cast<double>(frame.number));
    }

    void hand_samples() {
        if (samples.empty()) return;
        page_samples(samples.data(), static_cast<int>(samples.size()));
        samples.clear();
    }

    void to_rgba(const sim::Frame& frame) {
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            const uint8_t* rgb = &frame.palette_of_row(static_cast<int>(i / sim::FRAME_WIDTH))[frame.pixels[i] * 3u];
            uint8_t* out = &rgba[i * 4];
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
            out[3] = 0xFF;
        }
    }

    // At the same moments as the recorder of `brim run --wav`, so the samples are the same.
    void render_music() {
        const double now = machine.clock.seconds();
        music.player.render(now - music_seconds, samples);
        music_seconds = now;
    }

    // Whether the music of this retrace is to be thrown away.
    bool take_input() {
        const bool silent = page_retrace(static_cast<double>(machine.frame())) != 0;
        for (int k = page_next_key(); k >= 0; k = page_next_key())
            host->set_key(static_cast<uint8_t>(k & 0xFF), (k & 0x100) != 0);
        const int m = page_mouse();
        host->set_mouse(MouseReading{static_cast<uint16_t>(m & 0x1FF), static_cast<uint16_t>((m >> 9) & 0x1FF),
                                     static_cast<uint16_t>((m >> 18) & 3)},
                        static_cast<uint16_t>((m >> 20) & 3), static_cast<uint16_t>((m >> 22) & 3));
        return silent;
    }

    void on_retrace() {
        const bool silent = take_input();
        render_music();
        // Rendered all the same: the player and the chip must stand where they would.
        if (silent) samples.clear();
        else if (samples.size() >= SAMPLES_HANDED_AT) hand_samples();
    }

    const std::array<uint8_t, 256>* opl_registers() {
        if (!music.used) return nullptr;
        std::copy_n(music.player.opl_registers(), opl.size(), opl.begin());
        return &opl;
    }

    // At the retrace that ends `frame`, as `brim inspect --frame` takes it.
    void on_retrace_hook(uint64_t retrace) {
        if (retrace == 0) return;
        const uint64_t frame = retrace - 1;
        if (!page_holds_at(static_cast<double>(frame))) return;
        inspection = inspect_machine(BRIM_PAGE_PROGRAM, machine, &*host, program_view(), opl_registers());
        inspection_json_text.clear();
        sheet = {};
    }

    // The machine as it stands, when the page holds elsewhere than at a frame's end (the program ended).
    const Inspection& current_inspection() {
        const uint64_t frame = machine.frame() == 0 ? 0 : machine.frame() - 1;
        if (!inspection || inspection->frame != frame) {
            inspection = inspect_machine(BRIM_PAGE_PROGRAM, machine, &*host, program_view(), opl_registers());
            inspection_json_text.clear();
            sheet = {};
        }
        return *inspection;
    }
};

// Large (the emulated PC's memory and planes), so not on the stack.
std::unique_ptr<PageRun> g_run;

// The archive the page handed over, read where it lies: the page never changes those bytes, so a
// checkpoint need not hold them, and the run needs no second copy of them.
class PageArchive final : public sim::ArchiveSource {
public:
    explicit PageArchive(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    size_t read(uint64_t offset, std::span<uint8_t> out) const override {
        if (offset >= bytes_.size()) return 0;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(out.size(), bytes_.size() - offset));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
        return n;
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace

extern "C" {

// Runs the program once with this archive, which must stay as it is until the instance is let go;
// returns its exit code. Call once per module instance.
EMSCRIPTEN_KEEPALIVE int web_run(const uint8_t* archive, uint32_t size) {
    if (g_run) return -1;
    g_run = std::make_unique<PageRun>();
    PageRun& run = *g_run;
    sim::MachineScope scope(run.machine);
    sim::SimHostOptions options;
    options.archive_source = std::make_shared<PageArchive>(std::span<const uint8_t>(archive, size));
    options.music = &run.music;
    options.keep_requests = true;  // the inspector's timeline of requests
    run.host.emplace(run.machine, std::move(options));
    // A program waiting on memory goes on frame by frame, so the page keeps its turns.
    run.machine.set_wake_source([](uint64_t after) { return after + 1; });
    // From what the host left on screen when the program started.
    run.shown.emplace(run.machine, [](uint64_t) { return true; },
                      [&run](const sim::Frame& frame, double) { run.show_frame(frame); });
    run.machine.set_retrace_hook([&run](uint64_t retrace) { run.on_retrace_hook(retrace); });
    run.machine.add_frame_listener([&run](sim::RasterClock::Event e, uint64_t) {
        if (e == sim::RasterClock::Event::RetraceStart) run.on_retrace();
    });
    const int status = program_main() & 0xFF;
    run.ended = true;
    run.shown->flush();  // the frame on screen when the program ended
    run.render_music();
    return status;
}

// The last frame shown, 320x200 RGBA.
EMSCRIPTEN_KEEPALIVE const uint8_t* web_frame_rgba() { return g_run ? g_run->rgba.data() : nullptr; }
// Vertical retraces begun since the program started.
EMSCRIPTEN_KEEPALIVE double web_frame() { return g_run ? static_cast<double>(g_run->machine.frame()) : 0.0; }
// Music rendered and not yet handed to the page (16-bit mono at web_sample_rate()).
EMSCRIPTEN_KEEPALIVE const int16_t* web_samples() { return g_run ? g_run->samples.data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int web_sample_count() { return g_run ? static_cast<int>(g_run->samples.size()) : 0; }
EMSCRIPTEN_KEEPALIVE int web_sample_rate() { return brim::music::MusicPlayer::SAMPLE_RATE; }
EMSCRIPTEN_KEEPALIVE double web_frame_rate() { return sim::RasterTiming::FRAME_RATE_HZ; }
// The frame's size in pixels, which the page's canvas, pointer and layout take from here.
EMSCRIPTEN_KEEPALIVE int web_frame_width() { return sim::FRAME_WIDTH; }
EMSCRIPTEN_KEEPALIVE int web_frame_height() { return sim::FRAME_HEIGHT; }

// The inspection of the frame the page holds at, as `brim inspect --json` writes it (NUL-ended).
EMSCRIPTEN_KEEPALIVE const char* web_inspect_json() {
    if (!g_run) return nullptr;
    const Inspection& in = g_run->current_inspection();
    if (g_run->inspection_json_text.empty()) g_run->inspection_json_text = inspection_json(in);
    return g_run->inspection_json_text.c_str();
}
// The same as `brim inspect --png` draws it: RGB, web_inspect_sheet_width() x web_inspect_sheet_height().
EMSCRIPTEN_KEEPALIVE const uint8_t* web_inspect_sheet() {
    if (!g_run) return nullptr;
    const Inspection& in = g_run->current_inspection();
    if (g_run->sheet.rgb.empty()) g_run->sheet = inspection_sheet(in);
    return g_run->sheet.rgb.data();
}
EMSCRIPTEN_KEEPALIVE int web_inspect_sheet_width() { return g_run ? g_run->sheet.width : 0; }
EMSCRIPTEN_KEEPALIVE int web_inspect_sheet_height() { return g_run ? g_run->sheet.height : 0; }

// Where the parts of the linear memory lie, for a checkpoint: malloc hands out nothing above the
// heap's top, and nothing lives below the stack pointer (the stack grows down to its end).
EMSCRIPTEN_KEEPALIVE double web_heap_top() { return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0))); }
EMSCRIPTEN_KEEPALIVE double web_stack_end() { return static_cast<double>(emscripten_stack_get_end()); }
// Grows the linear memory to at least `bytes`, so a checkpoint of a larger memory fits; 1 if it has.
EMSCRIPTEN_KEEPALIVE int web_reserve_memory(double bytes) {
    const size_t want = static_cast<size_t>(bytes);
    return emscripten_get_heap_size() >= want || emscripten_resize_heap(want) ? 1 : 0;
}
}
