#include "engine/analysis_pipeline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

#include "case/program.h"
#include "engine/analysis_threads.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"

namespace engine {

using namespace casemodel;

namespace {

// A count that only grows, waited on without a lock. Stop() releases every waiter
// for good.
class Counter {
 public:
  void Set(int value) {
    int current = value_.load(std::memory_order_relaxed);
    while (current != kStopped && current < value &&
           !value_.compare_exchange_weak(current, value, std::memory_order_release, std::memory_order_relaxed)) {
    }
    value_.notify_all();
  }
  void Stop() {
    value_.store(kStopped, std::memory_order_release);
    value_.notify_all();
  }
  // Waits until the count reaches target; false when stopped.
  bool WaitFor(int target) {
    for (int spin = 0;; ++spin) {
      const int value = value_.load(std::memory_order_acquire);
      if (value == kStopped) return false;
      if (value >= target) return true;
      // A rerun's steps take microseconds: a short spin spares most of the sleeps.
      if (spin < kSpins) {
        std::this_thread::yield();
        continue;
      }
      value_.wait(value, std::memory_order_acquire);
    }
  }

 private:
  static constexpr int kStopped = std::numeric_limits<int>::max();
  static constexpr int kSpins = 16;
  std::atomic<int> value_{0};
};

// Some of a state's result arrays, copied out of one state and into another.
template <auto... Members>
struct ResultArrays {
  std::tuple<std::remove_cvref_t<decltype(std::declval<ModelResults&>().*Members)>...> values;

  void Take(const ModelResults& r) { values = std::tie(r.*Members...); }
  void Give(ModelResults& r) const { std::tie(r.*Members...) = values; }
};

// What the flows leave that a substance's solution reads.
using FlowArrays = ResultArrays<&ModelResults::inflow, &ModelResults::outflow, &ModelResults::dispersiveExchange,
                                &ModelResults::transportMatrix>;

struct FlowSlot {
  Counter ready;  // k + 1 once rerun k's flows are here
  bool ok = false;
  FlowArrays arrays;
};

// A substance's solution of one rerun. The working arrays it leaves are read by no
// later step of the rerun, so they stay behind.
struct ChainSlot {
  bool ok = false;
  std::array<Real, SegmentSlots> conc{};  // predicted[s][m], 1..Nseg
};

struct OutputSlot {
  Counter ready;  // k + 1 once rerun k's outputs are here
  bool ok = false;
  std::vector<Real> outputs;
};

bool IsChain(const CaseData& data, int m) { return data.Ntrib > 0 && data.modelOptions[m] > 0; }

class Pipeline {
 public:
  Pipeline(const Program& program, const std::vector<Rerun>& reruns, int threads)
      : reruns_(reruns), nseg_(program.caseData.Nseg), noutputs_(program.results.Noutputs) {
    const CaseData& data = program.caseData;
    for (int m = Phosphorus; m <= Nitrogen; ++m) {
      if (IsChain(data, m)) chains_.push_back(m);
    }
    workers_ = PipelineWorkers(threads, static_cast<int>(chains_.size()));
    depth_ = 8 * workers_ + 32;
    for (std::size_t c = 0; c < chains_.size(); ++c) {
      chainStates_.push_back(std::make_unique<EngineState>(program));
      slots_.emplace_back(static_cast<std::size_t>(depth_ + 1));
    }
    published_ = std::make_unique<Counter[]>(chains_.size());
    for (int w = 0; w < workers_; ++w) workerStates_.push_back(std::make_unique<EngineState>(program));
    outputs_ = std::make_unique<OutputSlot[]>(static_cast<std::size_t>(depth_));
    if (!chains_.empty()) {
      flows_ = std::make_unique<FlowSlot[]>(static_cast<std::size_t>(depth_));
      flowState_ = std::make_unique<EngineState>(program);
      flowFields_ = InputFields(*flowState_);
    }
    for (auto& state : chainStates_) chainFields_.push_back(InputFields(*state));
    for (auto& state : workerStates_) workerFields_.push_back(InputFields(*state));
    for (int d = 0; d < depth_; ++d) outputs_[d].outputs.assign(static_cast<std::size_t>(noutputs_) + 1, 0);
  }

  PipelineOutcome Run(Program& program, const std::function<void(int, const Real*)>& take,
                      const std::function<bool(int)>& lagging) {
    bool done = true;
    int taken = 0;
    {
      std::vector<std::jthread> threads;
      threads.reserve(1 + chains_.size() + static_cast<std::size_t>(workers_));
      try {
        if (flowState_) threads.emplace_back([this] { Guarded([&] { Flows(); }); });
        for (std::size_t c = 0; c < chains_.size(); ++c)
          threads.emplace_back([this, c] { Guarded([&] { Chain(c); }); });
        for (int w = 0; w < workers_; ++w) threads.emplace_back([this, w] { Guarded([&] { Work(w); }); });
        const int count = static_cast<int>(reruns_.size());
        for (int k = 0; k < count && done; ++k) {
          if (k > 0 && lagging && lagging(k)) break;
          OutputSlot& slot = outputs_[k % depth_];
          if (!slot.ready.WaitFor(k + 1) || !slot.ok) {
            done = false;
            break;
          }
          take(k, slot.outputs.data());
          taken = k + 1;
          consumed_.Set(k + 1);
        }
      } catch (...) {
        done = false;
      }
      if (!done || taken < static_cast<int>(reruns_.size())) StopAll();
    }  // joins every thread
    if (!done) return {taken, true};
    // Rerun taken - 1's solutions: the slot outlives the next depth_ reruns, and the
    // flows never get further than depth_ reruns ahead of the last one taken.
    for (std::size_t c = 0; c < chains_.size() && taken > 0; ++c) {
      const int m = chains_[c];
      const ChainSlot& slot = slots_[c][static_cast<std::size_t>((taken - 1) % (depth_ + 1))];
      for (int s = 1; s <= nseg_; ++s) program.results.predicted[s][m] = slot.conc[s];
    }
    return {taken, false};
  }

 private:
  template <typename Body>
  void Guarded(Body body) {
    try {
      body();
    } catch (...) {
      StopAll();
    }
  }

  void StopAll() {
    consumed_.Stop();
    for (std::size_t c = 0; c < chains_.size(); ++c) published_[c].Stop();
    for (int d = 0; d < depth_; ++d) outputs_[d].ready.Stop();
    if (flows_) {
      for (int d = 0; d < depth_; ++d) flows_[d].ready.Stop();
    }
  }

  // Slot k % depth is free once the reruns depth before k have been taken.
  bool WaitForRoom(int k) { return consumed_.WaitFor(k - depth_ + 1); }

  // Every rerun's flows, in order, as far ahead as the slots allow.
  void Flows() {
    EngineState& state = *flowState_;
    const int count = static_cast<int>(reruns_.size());
    for (int k = 0; k < count; ++k) {
      if (!WaitForRoom(k)) return;
      const Rerun& rerun = reruns_[k];
      flowFields_[rerun.input]->mean = rerun.raised;
      BeginSolve(state);
      FlowSlot& flows = flows_[k % depth_];
      flows.ok = SolveFlows(state, false);
      if (flows.ok) flows.arrays.Take(state.results);
      flowFields_[rerun.input]->mean = rerun.x0;
      flows.ready.Set(k + 1);
      if (!flows.ok) return;
    }
  }

  // A substance's solutions for every rerun in order, each from the one before.
  void Chain(std::size_t c) {
    const int m = chains_[c];
    EngineState& state = *chainStates_[c];
    ModelResults& r = state.results;
    const std::vector<MeanCv*>& fields = chainFields_[c];
    const int count = static_cast<int>(reruns_.size());
    for (int k = 0; k < count; ++k) {
      FlowSlot& flows = flows_[k % depth_];
      if (!flows.ready.WaitFor(k + 1)) return;
      ChainSlot& slot = slots_[c][static_cast<std::size_t>(k % (depth_ + 1))];
      const Rerun& rerun = reruns_[k];
      bool ok = flows.ok;
      if (ok) {
        flows.arrays.Give(r);
        fields[rerun.input]->mean = rerun.raised;
        BeginSolve(state);
        // A substance reads the flows and the transport matrix, never another substance.
        ok = SolveSubstance(state, m);
        fields[rerun.input]->mean = rerun.x0;
      }
      slot.ok = ok;
      if (ok) {
        for (int s = 1; s <= nseg_; ++s) slot.conc[s] = r.predicted[s][m];
      }
      published_[c].Set(k + 1);
      if (!ok) return;
    }
  }

  // Every workers_-th rerun: its flows (from the flows thread when there are chains),
  // the conservative substance, the chains' solutions, the rest of the solution, and
  // its outputs.
  void Work(int w) {
    EngineState& state = *workerStates_[w];
    ModelResults& r = state.results;
    const std::vector<MeanCv*>& fields = workerFields_[w];
    const int count = static_cast<int>(reruns_.size());
    for (int k = w; k < count; k += workers_) {
      if (!WaitForRoom(k)) return;
      const Rerun& rerun = reruns_[k];
      fields[rerun.input]->mean = rerun.raised;
      BeginSolve(state);
      bool ok = true;
      if (flows_) {
        FlowSlot& flows = flows_[k % depth_];
        if (!flows.ready.WaitFor(k + 1)) return;
        ok = flows.ok;
        if (ok) flows.arrays.Give(r);
      } else {
        ok = SolveFlows(state, false);
      }
      ok = ok && SolveSubstance(state, Conservative);
      for (std::size_t c = 0; c < chains_.size(); ++c) {
        if (!published_[c].WaitFor(k + 1)) return;
        const ChainSlot& slot = slots_[c][static_cast<std::size_t>(k % (depth_ + 1))];
        if (!slot.ok) ok = false;
        if (!ok) continue;
        const int m = chains_[c];
        for (int s = 1; s <= nseg_; ++s) r.predicted[s][m] = slot.conc[s];
      }
      if (ok) {
        FinishSolve(state);
        ok = state.HasValidResults() && !StepFailed(state);
      }
      OutputSlot& out = outputs_[k % depth_];
      out.ok = ok;
      if (ok) {
        PackOutputs(state);
        for (int o = 1; o <= noutputs_; ++o) out.outputs[static_cast<std::size_t>(o)] = r.outputValues[o];
      }
      fields[rerun.input]->mean = rerun.x0;
      out.ready.Set(k + 1);
      if (!ok) return;
    }
  }

  const std::vector<Rerun>& reruns_;
  const int nseg_;
  const int noutputs_;
  std::vector<int> chains_;  // the substances solved as chains, in solution order
  int workers_ = 1;
  int depth_ = 4;
  std::vector<std::unique_ptr<EngineState>> chainStates_;
  std::vector<std::vector<ChainSlot>> slots_;  // [chain][k % (depth + 1)]
  std::unique_ptr<Counter[]> published_;       // [chain]: reruns solved
  std::vector<std::unique_ptr<EngineState>> workerStates_;
  std::unique_ptr<OutputSlot[]> outputs_;   // [k % depth]
  std::unique_ptr<FlowSlot[]> flows_;       // [k % depth], when there are chains
  std::unique_ptr<EngineState> flowState_;  // when there are chains
  std::vector<MeanCv*> flowFields_;
  std::vector<std::vector<MeanCv*>> chainFields_;
  std::vector<std::vector<MeanCv*>> workerFields_;
  Counter consumed_;  // reruns taken by the caller
};

}  // namespace

int PipelineChains(const Program& program) {
  int chains = 0;
  for (int m = Phosphorus; m <= Nitrogen; ++m) chains += IsChain(program.caseData, m) ? 1 : 0;
  return chains;
}

PipelineOutcome RunPipelinedReruns(Program& program, const std::vector<Rerun>& reruns, int threads,
                                   const std::function<void(int, const Real*)>& take,
                                   const std::function<bool(int)>& lagging) {
  try {
    Pipeline pipeline(program, reruns, threads);
    return pipeline.Run(program, take, lagging);
  } catch (...) {
    return {0, true};
  }
}

}  // namespace engine
