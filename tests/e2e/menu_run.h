// Runs of the title menu through the command, and what its trace says about them.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/run_brim.h"
#include "tests/e2e/trace_reader.h"
#include "titlemenu/menu_layout.h"

// Without a choice, every pass of the menu loop takes one frame: pass k polls the mouse at frame
// 321 + k (the intro, the pause and the title's fade take the frames before).
constexpr int pass_frame(int k) { return 321 + k; }
// Its keys are tested after its frame is shown, at the frame after.
constexpr int keys_frame(int k) { return pass_frame(k) + 1; }

// Where the pointer's anchor goes so that its tip, 6 right and 1 down, is at (x, y).
inline std::string mouse_tip_at(int x, int y, bool left = false) {
    return "mouse " + std::to_string(x - 6) + " " + std::to_string(y - 1) + (left ? " left" : "");
}
// A rectangle of the screen, both ends included.
struct Rect {
    int x0, y0, x1, y1;
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Menu button i's picture, which is also its hot spot for the pointer's tip.
constexpr Rect button_rect(int i) {
    const int left = menu_button_left(static_cast<int16_t>(i));
    return {left, MENU_BUTTON_TOP, left + MENU_BUTTON_WIDTH - 1, MENU_BUTTON_TOP + MENU_BUTTON_HEIGHT - 1};
}

// The middle of menu button i and of the back button of an information screen.
inline std::string over_button(int i, bool left = false) {
    return mouse_tip_at(menu_button_left(static_cast<int16_t>(i)) + MENU_BUTTON_WIDTH / 2,
                        MENU_BUTTON_TOP + MENU_BUTTON_HEIGHT / 2, left);
}
inline std::string over_back(bool left = false) { return mouse_tip_at(277, 137, left); }

// The back button of an information screen on the screen, which is also its hot spot.
constexpr Rect back_rect() {
    return {BACK_BUTTON_LEFT, BACK_BUTTON_TOP, BACK_BUTTON_LEFT + BACK_BUTTON_WIDTH - 1,
            BACK_BUTTON_TOP + BACK_BUTTON_HEIGHT - 1};
}

struct MenuRun {
    BrimResult result;
    std::vector<TraceEvent> trace;

    // The frames of the requests with that service code.
    std::vector<int> frames_of(const std::string& ax) const {
        std::vector<int> out;
        for (const auto& e : trace)
            if (e.at("ev") == "request" && e.at("ax") == ax) out.push_back(std::stoi(e.at("frame")));
        return out;
    }
    // The archive offsets the program opened, in order.
    std::vector<unsigned long> opened() const {
        std::vector<unsigned long> out;
        for (const auto& e : trace)
            if (e.at("ev") == "request" && e.at("ax") == "0x0012")
                out.push_back(std::stoul(e.at("es"), nullptr, 16) << 16 | std::stoul(e.at("dx"), nullptr, 16));
        return out;
    }
    int times_opened(unsigned long offset) const {
        int n = 0;
        for (unsigned long o : opened()) n += o == offset;
        return n;
    }
    // Frames of the mouse polls after the one at `frame` (the menu's or an information screen's passes).
    int polls_after(int frame) const {
        int n = 0;
        for (int f : frames_of("0x0072")) n += f > frame;
        return n;
    }
    int exit_frame() const { return trace.empty() ? -1 : std::stoi(trace.back().at("frame")); }
};

// One line per event: "FRAME EVENT".
struct Script {
    std::string text;
    Script& at(int frame, const std::string& event) {
        text += std::to_string(frame) + " " + event + "\n";
        return *this;
    }
};

inline MenuRun run_menu(const std::string& script, const std::string& more = "") {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << script;
    MenuRun r;
    r.result = run_brim("run titlemenu --max-frames 6000 --input " + (dir / "in.txt").string() + " --trace " +
                        (dir / "t.jsonl").string() + " " + more);
    r.trace = read_trace(dir / "t.jsonl");
    return r;
}
