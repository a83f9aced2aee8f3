/*
 * Runs queued jobs one at a time on a thread that lives as long as the object. Callers and that
 * thread share the queue, the counters and the failure under one mutex. One condition variable
 * signals new jobs, finished ones and stopping alike, so each waiter rechecks its own condition. A
 * failure is kept: later posts and waits rethrow it.
 */
#include "tools/video/serial_worker.h"

#include <utility>

namespace video {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

uint64_t SerialWorker::post(std::function<void()> job) {
    uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // Comes before the push, so that a refused job takes no ticket.
        rethrow_locked();
        jobs_.push_back(std::move(job));
        ticket = ++posted_;
    }
    changed_.notify_all();
    return ticket;
}

void SerialWorker::wait_for(uint64_t ticket) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return done_ >= ticket || failure_; });
    rethrow_locked();
}

void SerialWorker::wait_all() {
    uint64_t last = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        last = posted_;
    }
    wait_for(last);
}

void SerialWorker::rethrow_locked() {
    if (failure_) std::rethrow_exception(failure_);
}

void SerialWorker::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the job runs, so that callers can go on posting.
        hold.unlock();
        std::exception_ptr thrown;
        try {
            job();
        } catch (...) {
            thrown = std::current_exception();
        }
        hold.lock();
        if (thrown) {
            failure_ = thrown;
            jobs_.clear();  // what came after it depended on it
        } else {
            // Jobs run in ticket order, so this count is also the last finished ticket: at 2,
            // wait_for(2) returns and wait_for(3) sleeps.
            ++done_;
        }
        changed_.notify_all();
    }
}

}  // namespace video
