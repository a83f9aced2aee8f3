// A run in a real window: the shown frames at 70 Hz in real time, the keyboard and mouse going to
// the host's KeyTable and mouse, the music to the sound card. The window's own keys (F11 and
// Alt+Enter full screen, F8 the keyboard pointer, F12 a picture into the captures folder) never
// reach the program.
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

private:
    // Events that came while `shown` was on screen, which F12 writes.
    void pump_events(const sim::Frame& shown);
    void own_key(uint8_t key, bool down, const sim::Frame& shown);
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
