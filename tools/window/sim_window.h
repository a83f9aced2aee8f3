// A run in a real window: the shown frames at 70 Hz in real time, the keyboard and mouse going to
// the host's KeyTable and mouse, the music to the sound card. The window's own keys (F11 and
// Alt+Enter full screen, F8 the keyboard pointer, F12 a picture into the captures folder, F5 pause,
// F6 and F7 a frame back and forward, F4 rewind, F10 the inspector pane) never reach the program.
//
// A pause holds the run inside frame_shown(), showing the frame and answering the window; a step
// or a seek asks the run's past for the frame (RunRewind::seek) and returns, and the run brings
// that frame next. A step forward at the branch's end returns with no seek: one frame played live.
#pragma once

#include <stdint.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "tools/runner/run_front_end.h"
#include "tools/window/keyboard_pointer.h"
#include "tools/window/window_device.h"

class SimWindow final : public RunFrontEnd {
public:
    // On window_device(). Throws BadInput naming --window when no window can be opened.
    explicit SimWindow(const FrontEndSetup& setup);
    ~SimWindow() override;
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    void frame_shown(const sim::Frame& frame) override;
    void retrace(uint64_t frame) override;
    void went_to(uint64_t frame) override;

private:
    // Events that came while `shown` was on screen, which F12 writes; true as soon as one has
    // asked for another frame (a step or a seek), leaving the rest for that frame.
    bool pump_events(const sim::Frame& shown);
    bool own_key(uint8_t key, bool down, const sim::Frame& shown);
    bool step(int by, uint64_t shown);
    bool seek_to(uint64_t target, uint64_t shown);
    bool rewind_step(uint64_t shown);
    // Why the run cannot go back, said once; empty when it can.
    std::string cannot_go_back();
    std::string cannot_go_back_quietly() const;
    void present(const std::vector<uint8_t>& rgb, uint64_t shown);
    void draw_pane();
    void set_paused(bool paused);
    void restart_real_time();
    void key(uint8_t code, bool down);
    void mouse_state(MouseReading m);
    void queue_music();
    void keep_real_time();
    void save_screenshot(const sim::Frame& frame);
    void save_inspection(const sim::Frame& frame);
    void update_title(bool now = false);

    sim::Machine& machine_;
    sim::SimHost* host_;
    HostMusic* music_;
    WindowOptions options_;
    const BrimWindowDevice& device_;
    BrimScreen* screen_ = nullptr;
    bool audio_ = false;
    std::chrono::steady_clock::time_point start_;
    double opened_seconds_ = 0.0;
    std::string program_;
    ProgramView view_;
    RunRewind* rewind_;
    bool paused_ = false;
    bool rewinding_ = false;     // F4 held
    bool said_no_past_ = false;  // why rewinding is off was said
    bool pane_open_ = false;
    int pane_width_ = 0;
    int pane_height_ = 0;
    std::vector<uint8_t> pane_rgb_;
    uint64_t shown_ = 0;  // the frame on screen
    std::chrono::steady_clock::time_point last_present_;
    std::chrono::steady_clock::time_point title_since_;
    uint64_t title_frames_ = 0;
    double frames_a_second_ = 0.0;
    MouseReading mouse_{160, 100, 0};
    window::KeyboardPointer pointer_;
    bool space_button_ = false;  // Space holds the left button (the keyboard pointer is on)
    // What came from the window since the last retrace, for the host at the next one.
    std::vector<std::pair<uint8_t, bool>> key_changes_;
    std::vector<MouseReading> mouse_states_;
};

// The window as the runner opens it (a FrontEndOpener).
std::unique_ptr<RunFrontEnd> open_window(const FrontEndSetup& setup);
