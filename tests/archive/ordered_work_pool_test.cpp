#include "archive/ordered_work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace wux {
namespace {

std::vector<size_t> JobNumbers(size_t count) {
  std::vector<size_t> jobs(count);
  for (size_t k = 0; k < count; ++k) jobs[k] = k;
  return jobs;
}

// Waits until the counter reaches want, for at most ten seconds.
bool Reaches(const std::atomic<int>& counter, int want) {
  for (int i = 0; i < 10000 && counter.load() < want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return counter.load() >= want;
}

// With no worker, the taking thread runs every job itself.
TEST(OrderedWorkPool, ResultsComeInJobOrderWithTheirErrors) {
  for (const int threads : {3, 1, 0}) {
    SCOPED_TRACE(threads);
    const std::thread::id taker = std::this_thread::get_id();
    std::atomic<int> here = 0;
    OrderedWorkPool<size_t> pool(
        JobNumbers(40), [](size_t) { return 1; }, 8, threads,
        [&](size_t job) -> size_t {
          if (std::this_thread::get_id() == taker) ++here;
          if (job == 17) throw std::runtime_error("job 17");
          return job * job;
        });
    for (size_t k = 0; k < 40; ++k) {
      if (k == 17) {
        EXPECT_THROW(pool.Take(k), std::runtime_error);
        continue;
      }
      EXPECT_EQ(pool.Take(k), k * k);
    }
    if (threads == 0) {
      EXPECT_EQ(here.load(), 40);
    }
  }
}

TEST(OrderedWorkPool, FinishedJobsCountWhatTheirResultsHold) {
  // Each job may hold 10 bytes while it runs but holds 1 once done: all ten
  // fit in a budget of 25 ahead of a consumer that takes nothing yet. Counted
  // at 10 each, only two would start.
  std::atomic<int> started = 0;
  OrderedWorkPool<int> pool(
      JobNumbers(10), [](size_t) { return 10; }, 25, 1,
      [&](size_t) {
        ++started;
        return 1;
      },
      [](const int& held) { return static_cast<int64_t>(held); });
  EXPECT_TRUE(Reaches(started, 10));
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(pool.Take(k), 1);
}

}  // namespace
}  // namespace wux
