#include "framework/render/parallel_loop.h"

#include <algorithm>
#include <utility>

ParallelLoop::ParallelLoop(unsigned helpers) {
    for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { help(); });
}

ParallelLoop::~ParallelLoop() {
    finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void ParallelLoop::start(std::size_t count, std::size_t chunk, Body body) {
    finish();
    if (count == 0) return;
    chunk = std::max<std::size_t>(chunk, 1);
    // One chunk is not worth waking anyone for.
    if (count <= chunk || helpers_.empty()) {
        body(0, count);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        body_ = std::move(body);
        running_ = true;
        count_ = count;
        chunk_ = chunk;
        next_ = 0;
        finished_ = 0;
        ++runNumber_;
    }
    // A helper woken for no chunk costs this thread the wake and gains
    // nothing: many runs are only a chunk or two.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    if (chunks >= helpers_.size()) {
        wake_.notify_all();
    } else {
        for (std::size_t i = 0; i < chunks; ++i) wake_.notify_one();
    }
}

void ParallelLoop::finish() {
    // Only the owner starts and finishes runs: reading the flag unlocked
    // races with nothing.
    if (!running_) return;
    takeChunks();
    std::unique_lock lock(mutex_);
    // A helper still inside the run may yet read it: it ends when all have
    // left.
    done_.wait(lock, [this] { return finished_ == count_ && helping_ == 0; });
    running_ = false;
    body_ = nullptr;
}

void ParallelLoop::help() {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (running_ && runNumber_ != seen); });
        if (stopping_) return;
        seen = runNumber_;
        ++helping_;
        lock.unlock();
        takeChunks();
        lock.lock();
        --helping_;
        if (helping_ == 0 && finished_ == count_) done_.notify_all();
    }
}

void ParallelLoop::takeChunks() {
    for (;;) {
        const std::size_t from = next_.fetch_add(chunk_);
        if (from >= count_) return;
        const std::size_t to = std::min(from + chunk_, count_);
        body_(from, to);
        if (finished_.fetch_add(to - from, std::memory_order_acq_rel) + (to - from) == count_) {
            // Under the mutex: the owner may be between checking and waiting.
            const std::lock_guard lock(mutex_);
            done_.notify_all();
        }
    }
}
