/*
 * Redraws one status line on standard error in place, without a newline, holding redraws 250 ms
 * apart and erasing it if anything was drawn.
 */
#include "tools/files/progress_line.h"
#include "host/quoted_word.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr auto REDRAW = std::chrono::milliseconds(250);
}

// The delay sets the first moment a draw is allowed: with 2000 ms, work that ends after 1500 ms
// draws nothing, and clear() then prints nothing.
ProgressLine::ProgressLine(std::chrono::milliseconds delay)
    : terminal_(::isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()), next_(start_ + delay) {}

ProgressLine::~ProgressLine() { clear(); }

double ProgressLine::elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::update(const std::string& text) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + REDRAW;
    // The line may name a file: shown safe, as every message is.
    std::fprintf(stderr, "\r\033[K%s", terminal_safe(text).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}
