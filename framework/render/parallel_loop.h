#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs the iterations of a loop on a few threads of its own and the
// caller's, in chunks, returning when every one is done. For work split into
// many small independent pieces, each writing only its own results.
//
//   ParallelLoop loop(3);
//   loop.run(items.size(), [&](std::size_t from, std::size_t to) { ... });
class ParallelLoop {
public:
    using Body = std::function<void(std::size_t from, std::size_t to)>;

    explicit ParallelLoop(unsigned helpers);
    ~ParallelLoop();
    ParallelLoop(const ParallelLoop&) = delete;
    ParallelLoop& operator=(const ParallelLoop&) = delete;

    // Calls body on ranges that together cover [0, count) once each, chunk
    // iterations at most at a time.
    void run(std::size_t count, std::size_t chunk, const Body& body);

private:
    void help();
    // Takes chunks of the current run until none is left.
    void takeChunks();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> helpers_;
    // The run in progress, set and cleared by run() under the mutex; helpers
    // join it only while it is on.
    const Body* body_ = nullptr;
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    unsigned runNumber_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t finished_ = 0;
    unsigned helping_ = 0;
    bool stopping_ = false;
};
