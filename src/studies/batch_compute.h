#pragma once
// The metamodel batch's engine work done ahead: each distinct study computed once, on
// its own copy of the engine state, by worker threads. Its studies differ only in the
// listed variable and the load method, and only the listing row reads the variable, so
// the engine work is one study per method from the state each study starts on: study 1
// from the program's state, the later ones (after a successful study) from a checked
// run of the unchanged case.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "studies/load_response.h"

namespace studies {

// A fixed set of worker threads running posted tasks in order of posting; with one thread
// or none there is no worker, and WaitUntil runs the queued tasks on the caller's thread.
class WorkQueue {
 public:
  explicit WorkQueue(int threads);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Post(std::function<void()> task);
  // Returns once done() holds; done() is read under the queue's lock.
  void WaitUntil(const std::function<bool()>& done);
  // Runs change under the queue's lock and wakes every waiter.
  void Complete(const std::function<void()>& change);

 private:
  void Work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::jthread> workers_;  // last: joined before the rest goes
};

class BatchPrecompute {
 public:
  // plan: the batch's studies as (variable list index, method); choices: its tributary,
  // segment and legal range. Starts the work at once.
  BatchPrecompute(const EngineState& program, const ResponseChoices& choices,
                  const std::vector<std::pair<int, int>>& plan, int threads);
  ~BatchPrecompute();
  BatchPrecompute(const BatchPrecompute&) = delete;
  BatchPrecompute& operator=(const BatchPrecompute&) = delete;

  // The computed study that stands for study k (0-based) of the plan.
  ComputedStudy* ForStudy(int k);
  // How many studies were computed on copies so far.
  int Computed() const { return computed_.load(); }

 private:
  struct Job {
    int method = 0;
    bool fromProgram = false;  // starts from the program's state, not the checked run's
    ComputedStudy study;
    bool ready = false;     // under the queue's lock
    bool aliased = false;   // the checked run's state is the program's: job 0 serves
    bool resolved = false;  // main thread: an alias has been copied
  };
  void Compute(Job& job, const std::shared_ptr<const EngineState>& start);
  void StartLater(const std::shared_ptr<EngineState>& programState);
  void Await(int j);

  ResponseChoices choices_;
  std::vector<std::unique_ptr<Job>> jobs_;  // job 0 from the program's state
  std::vector<int> studyJob_;
  std::atomic<int> computed_{0};
  int analysisThreads_ = 1;  // for each study's error analyses
  WorkQueue queue_;          // last: its workers end before the jobs go
};

}  // namespace studies
