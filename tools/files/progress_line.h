// A line of progress on standard error for long work, redrawn in place a few times a second, and
// only when standard error is a terminal: a log file or a test sees nothing of it.
#pragma once

#include <chrono>
#include <string>

class ProgressLine {
public:
    // `delay`: nothing is shown for work that ends sooner.
    explicit ProgressLine(std::chrono::milliseconds delay = std::chrono::milliseconds(2000));
    ~ProgressLine();  // clears the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool shown() const { return terminal_; }
    // Seconds since the work began.
    double elapsed() const;
    // Redraws the line if it is time to; cheap to call often.
    void update(const std::string& text);
    void clear();

private:
    bool terminal_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point next_;
};
