#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs the iterations of a loop on a few threads of its own and the
// caller's, in chunks. For work split into many small independent pieces,
// each writing only its own results.
//
//   ParallelLoop loop(3);
//   loop.start(items.size(), 16, [&](std::size_t from, std::size_t to) { ... });
//   ... other work ...
//   loop.finish();
//
// start hands a loop to the helpers and returns at once, so the caller can
// go on with other work; finish joins in and returns when every iteration is
// done. One loop runs at a time.
class ParallelLoop {
public:
    using Body = std::function<void(std::size_t from, std::size_t to)>;

    explicit ParallelLoop(unsigned helpers);
    ~ParallelLoop();
    ParallelLoop(const ParallelLoop&) = delete;
    ParallelLoop& operator=(const ParallelLoop&) = delete;

    // Has body called on ranges that together cover [0, count) once each,
    // chunk iterations at most at a time, and returns once the helpers are
    // told; the loop started before is finished first. What body reads and
    // writes is the helpers' until finish returns.
    void start(std::size_t count, std::size_t chunk, Body body);
    // Returns when every iteration of the loop started last has run.
    void finish();
    // Every iteration of the loop started last has run, and what they wrote
    // can be read; finish still ends the loop.
    bool done() const { return !running_ || finished_.load(std::memory_order_acquire) == count_; }

private:
    void help();
    // Takes chunks of the current run until none is left.
    void takeChunks();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> helpers_;
    // The run in progress, set and cleared by the owner under the mutex;
    // helpers join it only while it is on.
    Body body_;
    bool running_ = false;
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    unsigned runNumber_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    unsigned helping_ = 0;
    bool stopping_ = false;
};
