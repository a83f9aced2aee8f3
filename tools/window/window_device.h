// The window's screen, keyboard, mouse and sound card: SDL behind a table of plain C functions. brim
// loads it from the module brim-window.so only for --window, so that a run without a window does
// not load SDL and the forty-odd libraries under it; the tests link it (window_device_linked.cpp).
// Only C types cross the table: the module has its own C++ run-time state, if any, and no
// exception leaves it.
//
// The window's own keys never reach the program: F11 and Alt+Enter switch full screen in the
// module itself (an Alt that goes down and up around an Enter is not handed on either, and any
// other Alt is handed on late, just before the key that follows it or as it goes up); F4 to F10,
// P, the arrow keys and F12 come as BRIM_WINDOW_OWN_KEY. The mouse on the timeline or the
// inspector pane never reaches the program either: a press or drag on the timeline comes as
// BRIM_WINDOW_TIMELINE.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

struct BrimScreen;  // one open window, the module's own

enum BrimWindowEventKind : uint8_t {
    BRIM_WINDOW_QUIT = 1,         // the window was closed
    BRIM_WINDOW_KEY = 2,          // a PC key (scan code) went down or up; repeats are left out
    BRIM_WINDOW_OWN_KEY = 3,      // a key of the window's own (BrimWindowKey) went down or up
    BRIM_WINDOW_MOUSE_MOVE = 4,   // the pointer moved, with these buttons held
    BRIM_WINDOW_MOUSE_BUTTON = 5,  // one button (`button`: 1 left, 2 right, 0 another) went down or up
    BRIM_WINDOW_TIMELINE = 6       // the left button on the timeline: `frame` under it; `down` 0 as it goes up
};

enum BrimWindowKey : uint8_t {
    BRIM_KEY_SCREENSHOT = 1,  // F12
    BRIM_KEY_POINTER = 2,     // F8 or P: the keyboard pointer on or off
    BRIM_KEY_LEFT = 3,        // the arrow keys, which the PC keyboard's programs here never read
    BRIM_KEY_RIGHT = 4,
    BRIM_KEY_UP = 5,
    BRIM_KEY_DOWN = 6,
    BRIM_KEY_INSPECT = 7,     // F9: the inspection of the frame on screen
    BRIM_KEY_PAUSE = 8,       // F5: pause and play on
    BRIM_KEY_STEP_BACK = 9,   // F6: one frame back
    BRIM_KEY_STEP_FORWARD = 10,  // F7: one frame forward
    BRIM_KEY_REWIND = 11,     // F4: back through the run while held (down and up)
    BRIM_KEY_PANE = 12,       // F10: the inspector pane beside the picture, open and shut
};

struct BrimWindowEvent {
    uint8_t kind;
    uint8_t code;     // KEY: the scan code; OWN_KEY: the BrimWindowKey
    uint8_t down;     // KEY, OWN_KEY, MOUSE_BUTTON: 1 down, 0 up
    uint8_t button;   // MOUSE_BUTTON
    uint8_t placed;   // MOUSE_*: 1 when x and y hold the place on the 320 x 200 screen
    uint16_t x;
    uint16_t y;
    uint16_t buttons;  // MOUSE_MOVE: 1 left, 2 right
    uint32_t frame;    // TIMELINE
};

// What the window shows: the picture, and while asked for, the timeline under it and the
// inspector's sheet beside it. The window grows to hold them as they come (not at full screen) and
// shrinks back as they go.
struct BrimWindowView {
    const uint8_t* picture;  // 320 x 200 red, green, blue triples
    int timeline;            // 1: the timeline under the picture
    uint32_t frame;          // the frame on screen, marked on the timeline
    uint32_t played;         // the furthest frame the timeline spans
    int seekable;            // 0: the run keeps no past, and the timeline is only a gauge
    uint32_t earliest;       // the first frame the run can go back to
    const uint8_t* pane;     // the inspector's sheet, red, green, blue triples; nullptr for none
    int pane_width;
    int pane_height;
};

// How the window opens.
struct BrimWindowSettings {
    const char* title;
    int verbose;  // the sound libraries may say on standard error why there is no sound
    int fill;     // 1: the picture as large as fits at 4:3; 0: at whole multiples of 320 x 240
};

// The version of this table: a module built from other sources is refused.
constexpr uint32_t BRIM_WINDOW_DEVICE_VERSION = 3;

struct BrimWindowDevice {
    uint32_t version;
    // Opens a window for the 320 x 200 screen; nullptr with a message in `error` when none can be
    // opened.
    BrimScreen* (*open)(const BrimWindowSettings* settings, char* error, size_t error_size);
    // Starts the sound card at that rate with 16-bit samples; 0 when there is none.
    int (*open_audio)(BrimScreen* screen, int rate, int channels, int verbose);
    void (*close)(BrimScreen* screen);
    // Shows the view: the picture at 4:3 with black bars around, the timeline and the pane.
    void (*show)(BrimScreen* screen, const BrimWindowView* view);
    void (*set_title)(BrimScreen* screen, const char* title);
    // The next event since the last call, 1 if there was one.
    int (*poll)(BrimScreen* screen, BrimWindowEvent* event);
    // Queues samples (interleaved channels) for the sound card.
    void (*queue_audio)(BrimScreen* screen, const int16_t* samples, size_t count);
    // Holds the sound card (1) with what it has queued, or lets it play on (0).
    void (*pause_audio)(BrimScreen* screen, int paused);
    // Throws away the samples queued and not yet played.
    void (*drop_audio)(BrimScreen* screen);
    // Waits until an event comes or `milliseconds` pass (a paused window's idle).
    void (*wait)(BrimScreen* screen, int milliseconds);
};

// The module's one entry point: its table, or nullptr if it was built for another version.
const BrimWindowDevice* brim_window_device(uint32_t version);
}

// The device SimWindow opens its window on: linked in, or loaded from brim-window.so (throws
// BadInput naming --window when the module cannot be found or loaded).
const BrimWindowDevice& window_device();
