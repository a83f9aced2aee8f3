// The input script: one event per line, `FRAME EVENT`, `#` starts a comment.
//   key NAME down | key NAME up     NAME: esc, enter or a scan code such as 0x39
//   mouse X Y [left] [right]        the mouse from that frame on; buttons not named are up
// An event at frame F is in force for everything the program does after the F-th vertical retrace
// has begun (frame 0: from the start).
#pragma once

#include <stdint.h>

#include <deque>
#include <istream>
#include <stdexcept>
#include <string>

// The last frame a script may name, on both machines: about 40 hours of machine time at 70 Hz.
// It keeps every frame count a run makes (the limit after the last event, the clock's dots, the
// DOS host's 32-bit counter) far from overflowing, and a program waiting for an event that far
// ahead is skipped to it in well under a second.
constexpr uint64_t SCRIPT_FRAME_MAX = 10'000'000;
// The longest line a script may hold (its words and comment): far past any event line.
constexpr size_t SCRIPT_LINE_MAX = 4096;

// Twelve bytes: a script of millions of events is held in less memory than its text.
struct InputEvent {
    enum class Kind : uint8_t { Key, Mouse };
    uint32_t frame = 0;  // at most SCRIPT_FRAME_MAX
    Kind kind = Kind::Key;
    uint8_t scan_code = 0;
    bool down = false;
    uint8_t buttons = 0;  // bit 0 left, bit 1 right
    uint16_t x = 0, y = 0;
};
static_assert(SCRIPT_FRAME_MAX <= UINT32_MAX);

// An event as the host applied it, from a script or a window, with the buttons that also went
// down or up just before, unseen in the event's state (a window's click within one frame).
struct AppliedInput {
    InputEvent event;
    uint8_t pressed = 0;
    uint8_t released = 0;
};

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputScript {
    // In frame order; equal frames keep their order in the file. Grown in blocks, never copied whole.
    std::deque<InputEvent> events;

    // The first frame after `frame` at which an event takes effect, or 0 if none.
    uint64_t next_frame_after(uint64_t frame) const;
};

// Throws InputScriptError with "NAME:LINE: what is wrong" (LINE counts past 2^32 lines); a bad
// word is shown quoted().
InputScript parse_input_script(std::istream& in, const std::string& name);

// The scan code of a key name (esc, enter, 0xNN); -1 if it is not one.
int scan_code_of(const std::string& name);
// The name a script gives the key: esc, enter, or 0xNN.
std::string key_name(uint8_t scan_code);
// The script line of an event, without its newline: "FRAME key NAME down", "FRAME mouse X Y left".
std::string event_line(const InputEvent& event);
