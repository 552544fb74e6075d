#pragma once
// A few worker threads that run numbered jobs ahead of one consumer, which
// takes the results strictly in the jobs' order. The results waiting or in
// the making are held to a budget of weight (bytes), so memory does not grow
// with the number of jobs: a job weighs its estimate while it runs and what
// its result holds once it is done.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace wux {

// The number of cores (1 when it cannot be told, at most 64): how many
// threads a pool has unless told otherwise.
inline int CoreCount() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u)); }

template <class Result>
class OrderedWorkPool {
public:
  using Job = std::function<Result(size_t job)>;
  using Held = std::function<int64_t(const Result&)>;

  // jobs: the job numbers in the order they are run and taken; weight(job):
  // what its result may hold until taken; held(result), when given, what a
  // finished one does hold (a compressed entry less than its input). A job
  // starts while the weight ahead of the consumer stays within budget, and
  // always when nothing is ahead.
  OrderedWorkPool(std::vector<size_t> jobs, std::function<int64_t(size_t)> weight, int64_t budget, int threads, Job run,
                  Held held = {})
      : jobs_(std::move(jobs)),
        weight_(std::move(weight)),
        budget_(budget),
        run_(std::move(run)),
        held_(std::move(held)) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~OrderedWorkPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_) t.join();
  }
  OrderedWorkPool(const OrderedWorkPool&) = delete;
  OrderedWorkPool& operator=(const OrderedWorkPool&) = delete;

  // The result of the next job in order, which must be job; raises what the
  // job raised. A job no worker has started yet is run here and then (the
  // workers are behind, and the caller would only wait); else this waits
  // for it.
  Result Take(size_t job) {
    std::unique_lock lock(mutex_);
    if (next_ < jobs_.size() && jobs_[next_] == job) {
      ++next_;
      lock.unlock();
      return run_(job);
    }
    changed_.wait(lock, [&] { return done_.count(job) != 0; });
    auto node = done_.extract(job);
    ahead_ -= node.mapped().weight;
    lock.unlock();
    changed_.notify_all();
    if (node.mapped().error) std::rethrow_exception(node.mapped().error);
    return std::move(*node.mapped().value);
  }

private:
  struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
    int64_t weight = 0;  // what it counts ahead of the consumer
  };

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || CanStart(); });
      if (stop_) return;
      const size_t job = jobs_[next_++];
      Outcome outcome;
      outcome.weight = weight_(job);
      ahead_ += outcome.weight;
      lock.unlock();
      int64_t held = outcome.weight;
      try {
        outcome.value.emplace(run_(job));
        if (held_) held = held_(*outcome.value);
      } catch (...) {
        outcome.error = std::current_exception();
      }
      lock.lock();
      ahead_ += held - outcome.weight;
      outcome.weight = held;
      done_.emplace(job, std::move(outcome));
      changed_.notify_all();
    }
  }
  bool CanStart() const { return next_ < jobs_.size() && (ahead_ == 0 || ahead_ + weight_(jobs_[next_]) <= budget_); }

  const std::vector<size_t> jobs_;
  const std::function<int64_t(size_t)> weight_;
  const int64_t budget_;
  const Job run_;
  const Held held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  int64_t ahead_ = 0;
  std::map<size_t, Outcome> done_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace wux
