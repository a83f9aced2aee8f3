#include "tools/window/sim_window.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <thread>
#include <vector>

#include "host/music/music_player.h"
#include "platform/sim/raster_clock.h"
#include "tools/capture/png_writer.h"
#include "tools/files/bad_input.h"
#include "tools/files/folder.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/output_file.h"
#include "tools/examine/examination_json.h"
#include "tools/examine/examination_sheet.h"

SimWindow::SimWindow(const FrontEndSetup& setup)
    : machine_(setup.machine), host_(setup.host), music_(setup.music), options_(setup.window),
      device_(window_device()), program_(setup.program), view_(setup.view), rewind_(setup.rewind) {
    char error[512] = "";
    const BrimWindowSettings settings{program_.c_str(), setup.verbose ? 1 : 0, options_.fill ? 1 : 0};
    screen_ = device_.open(&settings, error, sizeof error);
    if (!screen_) throw BadInput("--window", error);
    if (music_) {
        audio_ = device_.open_audio(screen_, brim::music::MusicPlayer::SAMPLE_RATE, brim::music::MusicPlayer::CHANNELS,
                                    setup.verbose ? 1 : 0) != 0;
        if (!audio_)
            say(std::string("no sound device: the window plays without sound") + (setup.verbose ? "" : " (--verbose says why)"));
    }
    if (host_) host_->set_mouse(mouse_);
    start_ = std::chrono::steady_clock::now();
    opened_seconds_ = machine_.clock.seconds();
    title_since_ = start_;
    update_title(true);
}

SimWindow::~SimWindow() { device_.close(screen_); }

namespace {

// Rewinding goes back this many frames for each frame it shows, at the window's 70 a second.
constexpr uint64_t REWIND_FRAMES_A_SHOW = 4;
// How long a paused window sleeps for events before it draws again.
constexpr int HOLD_WAIT_MS = 30;

}  // namespace

void SimWindow::frame_shown(const sim::Frame& frame) {
    ++title_frames_;
    shown_ = frame.number;
    update_title(paused_ || rewinding_);
    const std::vector<uint8_t> rgb = frame.rgb();
    if (pane_open_) draw_pane();
    present(rgb, frame.number);
    bool held = false;
    for (;;) {
        if (pump_events(frame)) return;  // the run brings the frame asked for
        if (rewinding_ && rewind_step(frame.number)) return;
        // A Ctrl-C is only noted until the next retrace, where the run stops: it comes at once.
        if ((!paused_ && !rewinding_) || held_signal() != 0) break;
        held = true;
        device_.wait(screen_, HOLD_WAIT_MS);
        present(rgb, frame.number);  // the pane or the window's size may have changed
    }
    if (held) restart_real_time();
    queue_music();
    keep_real_time();
}

void SimWindow::present(const std::vector<uint8_t>& rgb, uint64_t shown) {
    const bool timeline = paused_ || rewinding_;
    const bool seekable = cannot_go_back_quietly().empty();
    const uint64_t played = seekable ? std::max(rewind_->played(), shown) : shown;
    const BrimWindowView view{rgb.data(),
                              timeline ? 1 : 0,
                              static_cast<uint32_t>(shown),
                              static_cast<uint32_t>(played),
                              seekable ? 1 : 0,
                              static_cast<uint32_t>(seekable ? rewind_->figures().earliest : 0),
                              pane_open_ ? pane_rgb_.data() : nullptr,
                              pane_width_,
                              pane_height_};
    device_.show(screen_, &view);
    last_present_ = std::chrono::steady_clock::now();
}

// The inspection of the frame on screen: the machine as it stands at the end of it.
void SimWindow::draw_pane() {
    const auto opl = music_ ? music_->opl_registers() : std::nullopt;
    const InspectionSheet sheet = inspection_sheet(inspect_machine(program_, machine_, host_, view_, opl ? &*opl : nullptr));
    pane_width_ = sheet.width;
    pane_height_ = sheet.height;
    pane_rgb_ = sheet.rgb;
}

bool SimWindow::pump_events(const sim::Frame& shown) {
    BrimWindowEvent e;
    while (device_.poll(screen_, &e)) {
        switch (e.kind) {
        case BRIM_WINDOW_QUIT: throw WindowClosed();
        case BRIM_WINDOW_OWN_KEY:
            if (own_key(e.code, e.down != 0, shown)) return true;
            break;
        case BRIM_WINDOW_KEY: key(e.code, e.down != 0); break;
        case BRIM_WINDOW_MOUSE_MOVE:
            if (e.placed) mouse_state({e.x, e.y, e.buttons});
            break;
        case BRIM_WINDOW_MOUSE_BUTTON: {
            const MouseReading at = e.placed ? MouseReading{e.x, e.y, mouse_.buttons} : mouse_;
            const uint16_t bit = e.button;
            mouse_state({at.x, at.y, static_cast<uint16_t>(e.down ? at.buttons | bit : at.buttons & ~bit)});
            break;
        }
        case BRIM_WINDOW_TIMELINE:
            if (seek_to(e.frame, shown.number)) return true;
            break;
        default: break;
        }
    }
    return false;
}

bool SimWindow::own_key(uint8_t key, bool down, const sim::Frame& shown) {
    switch (key) {
    case BRIM_KEY_SCREENSHOT:
        if (down) save_screenshot(shown);
        break;
    case BRIM_KEY_INSPECT:
        if (down) save_inspection(shown);
        break;
    case BRIM_KEY_PAUSE:
        if (down) set_paused(!paused_);
        break;
    case BRIM_KEY_STEP_FORWARD:
        if (down) return step(+1, shown.number);
        break;
    case BRIM_KEY_STEP_BACK:
        if (down) return step(-1, shown.number);
        break;
    case BRIM_KEY_REWIND:
        if (down && cannot_go_back().empty()) rewinding_ = true;
        if (!down && rewinding_) {
            rewinding_ = false;
            update_title(true);
        }
        break;
    case BRIM_KEY_PANE:
        if (!down) break;
        pane_open_ = !pane_open_;
        if (pane_open_) draw_pane();
        update_title(true);
        break;
    case BRIM_KEY_POINTER:
        if (!down) break;
        pointer_.toggle();
        // Turned off with Space held: the button goes up, as it would with the key.
        if (!pointer_.on() && space_button_) {
            space_button_ = false;
            mouse_state({mouse_.x, mouse_.y, static_cast<uint16_t>(mouse_.buttons & ~1)});
        }
        say(std::string("keyboard pointer ") + (pointer_.on() ? "on: the arrow keys move it, Space clicks" : "off"));
        update_title(true);
        break;
    case BRIM_KEY_LEFT: pointer_.arrow(window::KeyboardPointer::LEFT, down); break;
    case BRIM_KEY_RIGHT: pointer_.arrow(window::KeyboardPointer::RIGHT, down); break;
    case BRIM_KEY_UP: pointer_.arrow(window::KeyboardPointer::UP, down); break;
    case BRIM_KEY_DOWN: pointer_.arrow(window::KeyboardPointer::DOWN, down); break;
    default: break;
    }
    return false;
}

void SimWindow::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_) device_.pause_audio(screen_, paused ? 1 : 0);
    update_title(true);
}

// A step pauses the run first. Forward on the branch replays it; at its end, one frame is played
// live. Back needs the run's past.
bool SimWindow::step(int by, uint64_t shown) {
    set_paused(true);
    if (by > 0) {
        if (cannot_go_back_quietly().empty() && shown < rewind_->played()) rewind_->seek(shown + 1);
        return true;
    }
    if (!cannot_go_back().empty() || shown <= rewind_->figures().earliest) return false;
    return rewind_->seek(shown - 1);
}

// Within the frames the run can go back to; the frame on screen asks for nothing.
bool SimWindow::seek_to(uint64_t target, uint64_t shown) {
    if (!cannot_go_back().empty()) return false;
    target = std::clamp(target, rewind_->figures().earliest, std::max(rewind_->played(), shown));
    return target != shown && rewind_->seek(target);
}

// Held at the earliest frame until F4 is let go; before it, a few frames back each frame shown, at
// the pace frames are shown.
bool SimWindow::rewind_step(uint64_t shown) {
    const uint64_t earliest = rewind_->figures().earliest;
    if (shown <= earliest) return false;
    std::this_thread::sleep_until(last_present_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(1.0 / sim::RasterTiming::FRAME_RATE_HZ)));
    return rewind_->seek(std::max(shown > REWIND_FRAMES_A_SHOW ? shown - REWIND_FRAMES_A_SHOW : 0, earliest));
}

std::string SimWindow::cannot_go_back_quietly() const {
    if (!rewind_) return "rewinding is off: this run keeps no past";
    return rewind_->unavailable();
}

std::string SimWindow::cannot_go_back() {
    std::string why = cannot_go_back_quietly();
    if (!why.empty() && !said_no_past_) {
        say(why);
        said_no_past_ = true;
    }
    return why;
}

void SimWindow::went_to(uint64_t) {
    // The music was put back with the run: it plays on from there.
    if (audio_) device_.drop_audio(screen_);
    restart_real_time();
}

// From now on real time runs from the machine's time now: after a pause or a seek.
void SimWindow::restart_real_time() {
    start_ = std::chrono::steady_clock::now();
    opened_seconds_ = machine_.clock.seconds();
    title_since_ = start_;  // the frames a second of play, not of the pause
    title_frames_ = 0;
}

void SimWindow::key(uint8_t code, bool down) {
    if (pointer_.on() && code == window::KeyboardPointer::BUTTON_KEY) {
        space_button_ = down;
        mouse_state({mouse_.x, mouse_.y, static_cast<uint16_t>(down ? mouse_.buttons | 1 : mouse_.buttons & ~1)});
        return;
    }
    key_changes_.emplace_back(code, down);
}

// Space's left button stays down while the mouse is moved or clicked.
void SimWindow::mouse_state(MouseReading m) {
    if (space_button_) m.buttons |= 1;
    mouse_ = m;
    mouse_states_.push_back(m);
}

// Each retrace takes what came since the one before, but what goes down and up again takes two
// retraces at least: a tap or a click shorter than a frame is seen for one, as under HOST.COM.
// Moves of the mouse with the same buttons collapse to the last.
void SimWindow::retrace(uint64_t) {
    std::array<bool, 128> changed{};
    size_t keys = 0;
    for (; keys < key_changes_.size(); ++keys) {
        const auto [code, down] = key_changes_[keys];
        if (changed[code & 0x7F]) break;
        changed[code & 0x7F] = true;
        if (host_) host_->set_key(code, down);
    }
    key_changes_.erase(key_changes_.begin(), key_changes_.begin() + static_cast<std::ptrdiff_t>(keys));

    // The keyboard pointer moves once a frame, as a mouse is read.
    if (MouseReading at = mouse_; pointer_.step(at)) mouse_state(at);
    if (mouse_states_.empty()) return;
    size_t last = 0;
    while (last + 1 < mouse_states_.size() && mouse_states_[last + 1].buttons == mouse_states_[0].buttons) ++last;
    if (host_) host_->set_mouse(mouse_states_[last]);
    mouse_states_.erase(mouse_states_.begin(), mouse_states_.begin() + static_cast<std::ptrdiff_t>(last + 1));
}

// Rendered for a video of the window too (the music's listener), with a sound card or without.
// A frame stepped while paused is not heard: queued, its music would play in a burst with the
// next frame played. A recording of the window still gets it.
void SimWindow::queue_music() {
    if (!music_ || (!audio_ && !music_->listened())) return;
    const bool heard = !paused_ && !rewinding_;
    if (!heard && !music_->listened()) {
        music_->skip_until(machine_.clock.seconds());
        return;
    }
    std::vector<int16_t> samples;
    music_->render_until(machine_.clock.seconds(), samples);
    if (audio_ && heard) device_.queue_audio(screen_, samples.data(), samples.size());
}

void SimWindow::keep_real_time() {
    // From the machine time the window opened at: a run from a state plays on at once.
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(machine_.clock.seconds() - opened_seconds_));
    std::this_thread::sleep_until(due);
}

// PROGRAM-FRAME.png in the captures folder, made when the first picture is taken; a picture
// already there is kept and the new one numbered on.
// PROGRAM-FRAME-inspect.png and .json in the captures folder: the machine as it stands (the end of
// the frame on screen), as brim inspect writes them.
void SimWindow::save_inspection(const sim::Frame& frame) {
    const std::string folder = options_.captures.empty() ? std::string(CAPTURES_FOLDER) : options_.captures;
    try {
        const auto captures = std::make_shared<const Folder>(Folder::make(folder));
        std::string stem = program_ + "-" + std::to_string(frame.number) + "-inspect";
        struct stat st {};
        for (int n = 2; ::fstatat(captures->fd(), (stem + ".png").c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++n)
            stem = program_ + "-" + std::to_string(frame.number) + "-inspect-" + std::to_string(n);
        const Inspection in = inspect_machine(program_, machine_, host_, view_);
        const InspectionSheet sheet = inspection_sheet(in);
        OutputFile png(FolderFile(captures, stem + ".png"));
        png.write(capture::png_rgb_bytes(sheet.rgb.data(), sheet.width, sheet.height));
        png.commit();
        OutputFile json(FolderFile(captures, stem + ".json"));
        json.write(inspection_json(in));
        json.commit();
        say("the inspection of frame " + std::to_string(frame.number) + " written to " + captures->shown(stem + ".png") +
            " and .json");
    } catch (const std::runtime_error& e) {
        say(e.what());
    }
}

void SimWindow::save_screenshot(const sim::Frame& frame) {
    const std::string folder = options_.captures.empty() ? std::string(CAPTURES_FOLDER) : options_.captures;
    try {
        // Reached from the folder's descriptor, as every folder brim writes in is.
        const auto captures = std::make_shared<const Folder>(Folder::make(folder));
        const std::string stem = program_ + "-" + std::to_string(frame.number);
        std::string name = stem + ".png";
        struct stat st {};
        for (int n = 2; ::fstatat(captures->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++n)
            name = stem + "-" + std::to_string(n) + ".png";
        const int scale = options_.picture_scale;
        capture::write_png(frame, FolderFile(captures, name), scale == 0 ? capture::StillScale() : capture::StillScale(scale));
        say("frame " + std::to_string(frame.number) + " written to " + captures->shown(name));
    } catch (const std::runtime_error& e) {  // a fault of brim goes on as one
        say(e.what());
    }
}

// The title names the program, the frames a second the window really shows (70 when it keeps
// up) and the window's own keys.
void SimWindow::update_title(bool now) {
    const auto at = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(at - title_since_).count();
    if (seconds >= 1.0 && title_frames_ != 0) {
        frames_a_second_ = static_cast<double>(title_frames_) / seconds;
        title_since_ = at;
        title_frames_ = 0;
    } else if (!now) {
        return;
    }
    char rate[32] = "";
    if (frames_a_second_ > 0.0) std::snprintf(rate, sizeof rate, ", %.0f frames/s", frames_a_second_);
    std::string keys;
    if (paused_ || rewinding_) {
        rate[0] = '\0';
        // Only the keys that do something in this run.
        const bool back = cannot_go_back_quietly().empty();
        keys = (rewinding_ ? "rewinding at frame " : "paused at frame ") + std::to_string(shown_) +
               (back ? ": F5 play, F6 back, F7 forward, F4 rewind, the bar seeks, F10 inspector"
                     : ": F5 play, F7 forward, F10 inspector (no going back in this run)");
    } else {
        keys = pointer_.on() ? "keyboard pointer: arrows move, Space clicks, F8 or P off"
               : cannot_go_back_quietly().empty()
                   ? "F5 pause, F4 rewind, F10 inspector, F11 full screen, F8 keyboard pointer, F9 inspect, F12 picture"
                   : "F5 pause, F10 inspector, F11 full screen, F8 keyboard pointer, F9 inspect, F12 picture";
    }
    char title[320];
    std::snprintf(title, sizeof title, "%s - brim%s - %s", program_.c_str(), rate, keys.c_str());
    device_.set_title(screen_, title);
}

std::unique_ptr<RunFrontEnd> open_window(const FrontEndSetup& setup) { return std::make_unique<SimWindow>(setup); }
