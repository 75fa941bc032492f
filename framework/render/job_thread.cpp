/*
 * A worker thread and its owner share a job slot, a busy flag and a stored exception under one
 * mutex, with one condition variable for every change. start fills the slot and sets busy. run
 * takes the job, runs it unlocked, records any exception and clears busy. wait blocks until busy
 * is clear and then rethrows.
 */
#include "framework/render/job_thread.h"

#include <pthread.h>

#include <utility>

JobThread::JobThread(const char* name) : thread_([this] { run(); }) {
    pthread_setname_np(thread_.native_handle(), name);
}

JobThread::~JobThread() {
    {
        std::unique_lock lock(mutex_);
        // The running job is allowed to finish before the thread is told to stop.
        changed_.wait(lock, [this] { return !busy_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void JobThread::start(std::function<void()> job) {
    // If the previous job threw, this rethrows its exception and the new job is not started.
    wait();
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void JobThread::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void JobThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (stopping_) return;
        std::function<void()> job = std::move(job_);
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}
