#include "studies/batch_compute.h"

#include <string>

#include "engine/analysis_threads.h"
#include "engine/run_driver.h"

namespace studies {

using namespace casemodel;

namespace {

// A copy of the engine state whose boxes are kept for the main thread to show.
struct RecordingState final : EngineState {
  explicit RecordingState(const EngineState& state) : EngineState(state) {}
  std::vector<std::string> boxes;

 protected:
  void ShowBox(const std::string& text) override { boxes.push_back(text); }
};

}  // namespace

WorkQueue::WorkQueue(int threads) {
  if (threads <= 1) return;
  workers_.reserve(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i) {
    workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
  }
}

WorkQueue::~WorkQueue() {
  for (std::jthread& worker : workers_) worker.request_stop();
  workers_.clear();  // joins; tasks not started are dropped
}

void WorkQueue::Post(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  changed_.notify_all();
}

void WorkQueue::Complete(const std::function<void()>& change) {
  {
    const std::lock_guard lock(mutex_);
    change();
  }
  changed_.notify_all();
}

void WorkQueue::WaitUntil(const std::function<bool()>& done) {
  std::unique_lock lock(mutex_);
  while (!done()) {
    if (workers_.empty()) {
      // No worker: the queued tasks run here, in order, until done holds.
      if (tasks_.empty()) return;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    } else {
      changed_.wait(lock);
    }
  }
}

void WorkQueue::Work(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!changed_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

BatchPrecompute::BatchPrecompute(const EngineState& program, const ResponseChoices& choices,
                                 const std::vector<std::pair<int, int>>& plan, int threads)
    : choices_(choices), queue_(threads) {
  if (plan.empty()) return;
  // The state each study's compute phase sees: the study runs with warnings not shown.
  auto programState = std::make_shared<EngineState>(program);
  programState->log.showWarnings = 0;

  auto first = std::make_unique<Job>();
  first->method = plan.front().second;
  first->fromProgram = true;
  jobs_.push_back(std::move(first));
  studyJob_.push_back(0);
  for (std::size_t k = 1; k < plan.size(); ++k) {
    const int method = plan[k].second;
    int j = 1;
    while (j < static_cast<int>(jobs_.size()) && jobs_[j]->method != method) ++j;
    if (j == static_cast<int>(jobs_.size())) {
      auto job = std::make_unique<Job>();
      job->method = method;
      jobs_.push_back(std::move(job));
    }
    studyJob_.push_back(j);
  }
  for (int j = 0; j < static_cast<int>(jobs_.size()); ++j) jobs_[j]->study.await = [this, j] { Await(j); };
  // The chains of each analysis set its pace, so every study's analyses may use all
  // the threads: they wait most of the time.
  analysisThreads_ = threads;

  queue_.Post([this, programState] { Compute(*jobs_[0], programState); });
  if (jobs_.size() > 1) queue_.Post([this, programState] { StartLater(programState); });
}

BatchPrecompute::~BatchPrecompute() = default;

ComputedStudy* BatchPrecompute::ForStudy(int k) {
  if (k < 0 || k >= static_cast<int>(studyJob_.size())) return nullptr;
  return &jobs_[studyJob_[k]]->study;
}

// One study on its own copy of start; a computation that throws leaves the study to be
// computed in place.
void BatchPrecompute::Compute(Job& job, const std::shared_ptr<const EngineState>& start) {
  bool done = false;
  ResponseResult result;
  std::shared_ptr<RecordingState> copy;
  // The studies computed at once and their pipelines share the CPUs by design: no
  // pipeline yields to another.
  const engine::ScopedAnalysisThreading threading({.threads = analysisThreads_, .watchPace = false});
  try {
    copy = std::make_shared<RecordingState>(*start);
    ResponseChoices choices = choices_;
    choices.method = job.method;
    // Every variable's listing is made from it: only the rows no listing can show stop it.
    choices.variable = 0;
    result = ComputeResponse(*copy, choices);
    done = true;
  } catch (...) {
    done = false;
  }
  if (done) ++computed_;
  queue_.Complete([&] {
    job.study.computed = done;
    if (done) {
      job.study.start = start;
      job.study.result = result;
      job.study.boxes = std::move(copy->boxes);
      job.study.end = std::move(copy);
    }
    job.ready = true;
  });
}

// The checked run of the unchanged case that every later study starts from, then their
// computations. When that run gives back the program's state bit for bit, the first
// study's computation serves its method.
void BatchPrecompute::StartLater(const std::shared_ptr<EngineState>& programState) {
  std::shared_ptr<const EngineState> checked;
  const engine::ScopedAnalysisThreading threading({.threads = analysisThreads_, .watchPace = false});
  try {
    auto run = std::make_shared<RecordingState>(*programState);
    engine::RunModel(*run);
    checked = std::make_shared<EngineState>(*run);
  } catch (...) {
    checked = nullptr;
  }
  const bool same = checked && SameBits(*checked, *programState);
  for (std::size_t j = 1; j < jobs_.size(); ++j) {
    Job& job = *jobs_[j];
    if (!checked) {
      queue_.Complete([&] { job.ready = true; });
    } else if (same && job.method == jobs_[0]->method) {
      queue_.Complete([&] { job.aliased = true; });
    } else {
      queue_.Post([this, &job, checked] { Compute(job, checked); });
    }
  }
}

void BatchPrecompute::Await(int j) {
  Job& job = *jobs_[j];
  Job& first = *jobs_[0];
  queue_.WaitUntil([&] { return job.ready || (job.aliased && first.ready); });
  if (job.aliased && !job.resolved) {
    // Only the main thread reads a finished job; the first one is never written again.
    job.study.computed = first.study.computed;
    job.study.start = first.study.start;
    job.study.end = first.study.end;
    job.study.boxes = first.study.boxes;
    job.study.result = first.study.result;
    job.resolved = true;
  }
}

}  // namespace studies
