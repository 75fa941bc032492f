#include "framework/render/parallel_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

// Run after run, of every size against the chunk, each iteration is done
// exactly once and all of them before finish returns.
TEST(ParallelLoop, EveryIterationRunsOnceBeforeFinishReturns) {
    ParallelLoop loop(3);
    for (std::size_t count : {0u, 1u, 7u, 16u, 17u, 100u, 1000u, 4099u}) {
        for (std::size_t chunk : {1u, 16u, 64u}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::atomic<int>> visits(count);
                loop.start(count, chunk, [&](std::size_t from, std::size_t to) {
                    ASSERT_LE(to - from, chunk);
                    for (std::size_t i = from; i < to; ++i) visits[i].fetch_add(1);
                });
                loop.finish();
                for (std::size_t i = 0; i < count; ++i) {
                    ASSERT_EQ(visits[i].load(), 1) << "count " << count << " chunk " << chunk << " index " << i;
                }
            }
        }
    }
}

// A loop started goes on while the caller does other work, with a body that
// outlives the caller's copy; starting the next finishes it, and once done
// tells so, everything the loop wrote is there, before finish ends it.
TEST(ParallelLoop, StartedLoopsFinishWholeAndInTurn) {
    ParallelLoop loop(3);
    constexpr std::size_t kCount = 5000;
    std::vector<std::atomic<int>> first(kCount);
    std::vector<std::atomic<int>> second(kCount);
    for (int round = 0; round < 20; ++round) {
        for (auto* visits : {&first, &second}) {
            loop.start(kCount, 16, [visits](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i) (*visits)[i].fetch_add(1);
            });
        }
        for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(first[i].load(), round + 1) << "index " << i;
        while (!loop.done()) {
        }
        for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(second[i].load(), round + 1) << "index " << i;
        loop.finish();
        ASSERT_TRUE(loop.done());
    }
}
