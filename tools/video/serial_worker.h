// Work done in order on a thread of its own, so that the run goes on making the next frame while
// the encoders take the last one. The first job that throws stops the rest, and its exception
// comes back to whoever posts or waits next.
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace video {

class SerialWorker {
public:
    SerialWorker();
    // Jobs not yet begun are dropped; the one running is waited for.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues `job` after every job posted before it and returns its ticket (they count up from 1).
    // Rethrows the exception of a job that threw instead.
    uint64_t post(std::function<void()> job);
    // Returns when the job of `ticket` and those before it are done (0: at once); rethrows as
    // post does.
    void wait_for(uint64_t ticket);
    // wait_for every job posted.
    void wait_all();

private:
    void run();
    void rethrow_locked();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    uint64_t posted_ = 0;
    uint64_t done_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::thread thread_;  // last, so that it starts after the rest is made
};

}  // namespace video
