// The encoders' thread: jobs in the order posted, a ticket that waits for its job and those before
// it, and the first job that throws stopping the rest and coming back to the poster.
#include "tools/video/serial_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Posts small jobs that record what ran, then waits on the worker and checks the record. Posting
// returns a ticket that can be waited for alone, while wait_all covers everything posted. A job's
// exception comes out of those same calls on the posting thread, and later calls throw it again.
TEST(SerialWorker, RunsJobsInTheOrderPosted) {
    std::vector<int> ran;
    // Declared after the vector its jobs write to, so it is destroyed first.
    video::SerialWorker worker;
    for (int i = 0; i < 50; ++i) worker.post([&ran, i] { ran.push_back(i); });
    worker.wait_all();
    std::vector<int> want(50);
    for (int i = 0; i < 50; ++i) want[static_cast<size_t>(i)] = i;
    EXPECT_EQ(ran, want);
}

TEST(SerialWorker, ATicketWaitsForItsJobAndThoseBefore) {
    std::atomic<int> done{0};
    video::SerialWorker worker;
    worker.wait_for(0);  // nothing to wait for
    uint64_t third = 0;
    for (int i = 1; i <= 5; ++i) {
        const uint64_t ticket = worker.post([&done] { ++done; });
        EXPECT_EQ(ticket, static_cast<uint64_t>(i)) << "tickets count up from 1";
        if (i == 3) third = ticket;
    }
    worker.wait_for(third);
    // At least 3, not exactly 3, because jobs 4 and 5 may already have run by the time the wait
    // returns.
    EXPECT_GE(done.load(), 3);
    worker.wait_all();
    EXPECT_EQ(done.load(), 5);
}

TEST(SerialWorker, AJobThatThrowsStopsTheRestAndComesBack) {
    std::vector<int> ran;
    video::SerialWorker worker;
    worker.post([&ran] { ran.push_back(1); });
    const uint64_t failing = worker.post([] { throw std::runtime_error("the encoder refused"); });
    try {
        worker.wait_for(failing);
        FAIL() << "the job's exception did not come back";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the encoder refused");
    }
    // The failure was already delivered by wait_for, yet it stays with the worker: both a new post
    // and wait_all still throw.
    EXPECT_THROW(worker.post([&ran] { ran.push_back(3); }), std::runtime_error) << "posting after it fails";
    EXPECT_THROW(worker.wait_all(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1}) << "nothing ran after the failure";
}

TEST(SerialWorker, JobsQueuedBehindAFailureAreDropped) {
    std::atomic<int> after{0};
    video::SerialWorker worker;
    std::atomic<bool> go{false};
    // Holds the worker inside the first job until all ten others are queued. Without the gate the
    // failure could come early, and a post in the loop would throw instead of wait_all.
    worker.post([&go] {
        while (!go) {
        }
        throw std::runtime_error("no space");
    });
    for (int i = 0; i < 10; ++i) worker.post([&after] { ++after; });
    go = true;
    EXPECT_THROW(worker.wait_all(), std::runtime_error);
    EXPECT_EQ(after.load(), 0);
}

}  // namespace
