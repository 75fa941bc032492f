/*
 * Reads the CPU time of every thread in this process and sorts the differences between two
 * readings into groups. threadTimesNow lists /proc/self/task and reads each listed thread's kernel
 * CPU clock, skipping threads that end in between. rasteriserThreads and threadsCpuMs offer a
 * lighter path: list the threads once, then read just their clocks. ThreadGroupTimes::between
 * matches two listings by thread id and files each thread's difference under the first group whose
 * test it meets.
 */
#include "bench/thread_times.h"

#include "demo/scenes/pencil_scene.h"
#include "figures/figure_scene.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The kernel's CPU clock of one thread, as pthread_getcpuclockid makes it;
// it works for threads the program did not start.
clockid_t threadCpuClock(int id) {
    constexpr clockid_t kPerThread = 4;
    constexpr clockid_t kScheduler = 2;
    // The thread id, bit-inverted, sits above the low three bits, and those bits carry the two
    // flag values.
    return static_cast<clockid_t>((~static_cast<unsigned>(id)) << 3) | kPerThread | kScheduler;
}

// A prefix test: an rfind that starts at position 0 can match only at the start of the name.
bool isRasteriser(const std::string& name) { return name.rfind("llvmpipe-", 0) == 0; }

// Mesa names its OpenGL thread after the program, with ":gl" and a number.
bool isGlThread(const std::string& name) { return name.find(":gl") != std::string::npos; }

// A thread's CPU so far in ms; false when the thread is gone.
bool threadCpuMs(int id, double& ms) {
    timespec time{};
    if (clock_gettime(threadCpuClock(id), &time) != 0) return false;
    // For example, 2 s and 500000000 ns give 2500 ms.
    ms = static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
    return true;
}

}  // namespace

std::vector<int> rasteriserThreads() {
    std::vector<int> ids;
    for (const ThreadTime& thread : threadTimesNow()) {
        if (isRasteriser(thread.name)) ids.push_back(thread.id);
    }
    return ids;
}

// Ids whose clock can no longer be read, such as threads that have ended, add nothing to the sum.
double threadsCpuMs(const std::vector<int>& ids) {
    double sum = 0;
    for (int id : ids) {
        double ms = 0;
        if (threadCpuMs(id, ms)) sum += ms;
    }
    return sum;
}

std::vector<ThreadTime> threadTimesNow() {
    std::vector<ThreadTime> threads;
    std::error_code error;
    // With the error_code overload, a directory that cannot be opened ends the loop at once and
    // gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        ThreadTime thread;
        // A name that is not a number parses as 0 and is skipped below.
        thread.id = std::atoi(entry.path().filename().c_str());
        // Gone since the listing.
        if (thread.id <= 0 || !threadCpuMs(thread.id, thread.cpuMs)) continue;
        // Only the first whitespace-separated word of comm is read. If the file cannot be opened,
        // the name stays empty and the thread falls under other.
        std::ifstream(entry.path() / "comm") >> thread.name;
        threads.push_back(thread);
    }
    return threads;
}

ThreadGroupTimes ThreadGroupTimes::between(const std::vector<ThreadTime>& earlier,
                                           const std::vector<ThreadTime>& later) {
    std::map<int, double> before;
    for (const ThreadTime& thread : earlier) before[thread.id] = thread.cpuMs;
    // The main thread's id equals the process id.
    const int mainId = static_cast<int>(getpid());
    ThreadGroupTimes groups;
    for (const ThreadTime& thread : later) {
        const auto found = before.find(thread.id);
        // A thread absent from earlier counts its whole CPU time. Threads found only in earlier
        // are not counted at all.
        const double used = thread.cpuMs - (found != before.end() ? found->second : 0.0);
        // The tests run in this order, so the main thread counts as main whatever its name.
        if (thread.id == mainId) {
            groups.mainMs += used;
        } else if (thread.name == FigureScene::kThreadName) {
            groups.figuresMs += used;
        } else if (thread.name == PencilScene::kPenThreadName) {
            groups.penMs += used;
        } else if (isGlThread(thread.name)) {
            groups.glThreadMs += used;
        } else if (isRasteriser(thread.name)) {
            groups.rasterMs += used;
            groups.busiestRasterMs = std::max(groups.busiestRasterMs, used);
            ++groups.rasterThreads;
        } else {
            groups.otherMs += used;
        }
    }
    return groups;
}
