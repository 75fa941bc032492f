#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A thread of its own that runs one job at a time while its owner goes on:
// start hands it the job, wait returns once it is done and throws what the
// job threw.
class JobThread {
public:
    // The name (up to 15 characters) is the thread's, as profilers show it.
    explicit JobThread(const char* name);
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // The job before is waited for first.
    void start(std::function<void()> job);
    void wait();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};
