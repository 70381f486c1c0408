#include "engine/error_analysis.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case/helpers.h"
#include "case/program.h"
#include "engine/analysis_pipeline.h"
#include "engine/analysis_threads.h"
#include "engine/balance_tables.h"
#include "engine/cpu_features.h"
#include "engine/run_driver.h"

namespace engine {

using namespace casemodel;

namespace {

// What an input of the analysis is: its kind, its item within the record (a
// coefficient, a substance, an observed variable) and its record (a segment, a
// tributary, a channel; 0 for the case's own).
enum class InputKind {
  Coefficient,
  CalibrationFactor,
  AtmosLoad,
  GlobalInput,
  MixedDepth,
  HypolimneticThickness,
  Turbidity,
  Observed,
  InternalLoad,
  InflowConc,
  Flow,
  NonPointConc,
  NonPointFlow,
  AdvectiveFlow,
  ExchangeFlow,
};
struct InputId {
  InputKind kind;
  int item;
  int record;
};

// Calls visit(MeanCv&, InputId) for every uncertain input, in the one order that
// packing and unpacking share. The first group (coefficients and calibration factors)
// are the model parameters; onParameterEnd marks where they stop.
template <typename Visit, typename ParameterEnd>
void ForEachInput(Program& program, Visit visit, ParameterEnd onParameterEnd) {
  CaseData& data = program.caseData;
  ModelResults& results = program.results;
  using enum InputKind;
  for (int k = 1; k <= program.dictionary.ncoef; ++k) visit(data.coefficients[k], InputId{Coefficient, k, 0});
  for (int s = 1; s <= data.Nseg; ++s) {
    for (int k = 1; k <= 9; ++k) visit(data.segments[s].calibrationFactors[k], InputId{CalibrationFactor, k, s});
  }
  onParameterEnd();
  for (int j = 1; j <= 7; ++j) visit(data.atmosLoads[j], InputId{AtmosLoad, j, 0});
  for (int g = 1; g <= 4; ++g) visit(data.globalInputs[g], InputId{GlobalInput, g, 0});
  // The run copies of mixed depth and turbidity, not the inputs they come from:
  // the reruns skip the checks that derive them.
  for (int s = 1; s <= data.Nseg + 1; ++s) {
    Segment& segment = data.segments[s];
    visit(results.workMixedDepth[s], InputId{MixedDepth, 0, s});
    visit(segment.hypolimneticThickness, InputId{HypolimneticThickness, 0, s});
    visit(results.workTurbidity[s], InputId{Turbidity, 0, s});
    for (int v = 1; v <= 10; ++v) visit(segment.observed[v], InputId{Observed, v, s});
    for (int j = 1; j <= 7; ++j) visit(segment.internalLoads[j], InputId{InternalLoad, j, s});
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    Tributary& trib = data.tributaries[t];
    if (trib.tribType == NonPointInflow) {
      for (int j = 1; j <= 7; ++j) visit(trib.nonPointConc[j], InputId{NonPointConc, j, t});
      visit(trib.nonPointFlow, InputId{NonPointFlow, 0, t});
    } else {
      for (int j = 1; j <= 7; ++j) visit(trib.inflowConc[j], InputId{InflowConc, j, t});
      visit(trib.flow, InputId{Flow, 0, t});
    }
  }
  for (int c = 1; c <= data.Npipe; ++c) {
    visit(data.channels[c].advectiveFlow, InputId{AdvectiveFlow, 0, c});
    visit(data.channels[c].exchangeFlow, InputId{ExchangeFlow, 0, c});
  }
}

// The columns of the case-data listing, by the index of their record's array.
constexpr std::array<const char*, 10> kFactorColumns = {"",       "Dispersion", "Total P",    "Total N", "Chl-a",
                                                        "Secchi", "Organic N",  "TP-Ortho P", "HODv",    "MODv"};
constexpr std::array<const char*, 10> kObservedColumns = {"",       "Conserv.",  "Total P",    "Total N", "Chl-a",
                                                          "Secchi", "Organic N", "TP-Ortho P", "HODv",    "MODv"};
constexpr std::array<const char*, 6> kAtmosRows = {"",        "Conservative Subst.", "Total P", "Total N",
                                                   "Ortho P", "Inorganic N"};
constexpr std::array<const char*, 5> kGlobalRows = {"", "Averaging Period", "Precipitation", "Evaporation",
                                                    "Storage Increase"};
constexpr std::array<const char*, 4> kInternalLoadColumns = {"", "Conserv.", "Total P", "Total N"};
constexpr std::array<const char*, 6> kInflowColumns = {"", "Conserv.", "Total P", "Total N", "Ortho P", "Inorg. N"};

template <std::size_t N>
const char* Column(const std::array<const char*, N>& names, int item) {
  return item >= 1 && item < static_cast<int>(N) ? names[static_cast<std::size_t>(item)] : nullptr;
}

}  // namespace

std::string RaisedInputName(Program& program, int i) {
  const int nseg = program.caseData.Nseg;
  std::string name;
  const char* record = nullptr;
  int number = 0;
  int k = 0;
  ForEachInput(
      program,
      [&](MeanCv&, InputId id) {
        if (++k != i) return;
        using enum InputKind;
        const auto set = [&](const std::string& prefix, const char* column, const char* kind) {
          if (!column) return;
          name = prefix + column;
          record = kind;
          number = id.record;
        };
        const char* segment = id.record <= nseg ? "Segment" : nullptr;
        switch (id.kind) {
          case Coefficient: {
            const std::string& coefficient = program.dictionary.coefficientNames[id.item];
            set("Model Coefficient ", coefficient.empty() ? nullptr : coefficient.c_str(), nullptr);
            break;
          }
          case CalibrationFactor:
            if (segment) set("Calibration Factor ", Column(kFactorColumns, id.item), segment);
            break;
          case AtmosLoad: set("Atmos. Load ", Column(kAtmosRows, id.item), nullptr); break;
          case GlobalInput: set("", Column(kGlobalRows, id.item), nullptr); break;
          case MixedDepth:
            if (segment) set("", "Mixed Depth", segment);
            break;
          case HypolimneticThickness:
            if (segment) set("", "Hypol. Depth", segment);
            break;
          case Turbidity:
            if (segment) set("", "Turbidity", segment);
            break;
          case Observed:
            if (segment) set("Observed ", Column(kObservedColumns, id.item), segment);
            break;
          case InternalLoad:
            if (segment) set("Internal Load ", Column(kInternalLoadColumns, id.item), segment);
            break;
          case InflowConc: set("Inflow Conc. ", Column(kInflowColumns, id.item), "Tributary"); break;
          case Flow: set("", "Flow", "Tributary"); break;
          case AdvectiveFlow: set("", "Advective Flow", "Channel"); break;
          case ExchangeFlow: set("", "Exchange Flow", "Channel"); break;
          case NonPointConc:
          case NonPointFlow: break;
        }
      },
      [] {});
  if (name.empty()) return "Input " + std::to_string(i) + " Raised 3%";
  std::string text = name + " Raised 3%";
  if (record) text += std::string(" in ") + record + " " + std::to_string(number);
  return text;
}

namespace {

// Why the analysis stopped on a failed solution, with the cause the failing step left
// when it left one.
std::string FailureMessage(const Program& program, const std::string& what) {
  std::string text = "Invalid Error Analysis: " + what;
  if (!program.log.droppedCause.empty()) text += " (" + program.log.droppedCause + ")";
  return text;
}

// Calls visit(Real& value, Real& variance, bool cvOnly) for every output in
// packing order. cvOnly marks the derived observed diagnostics, whose CV
// field receives the result instead of a variance table.
template <typename Visit>
void ForEachOutput(Program& program, Visit visit) {
  CaseData& data = program.caseData;
  ModelResults& results = program.results;
  const int nterms = program.labels.Nterms;
  const int nvars = program.dictionary.Nvars;
  for (int q = 1; q <= 4; ++q) {
    for (int term = 1; term <= nterms; ++term) {
      visit(results.overallBalance[q][term], results.overallBalanceVariance[q][term], false);
    }
  }
  for (int v = 1; v <= nvars; ++v) {
    for (int s = 1; s <= data.Nseg + 1; ++s) visit(results.predicted[s][v], results.predictedVariance[s][v], false);
  }
  for (int v = 11; v <= nvars; ++v) {
    for (int s = 1; s <= data.Nseg + 1; ++s) {
      MeanCv& obs = data.segments[s].observed[v];
      visit(obs.mean, obs.cv, true);
    }
  }
}

// A rerun counts as failed when it raised errorFlag or, silently, a step ended
// early and the solution never completed.
bool RerunFailed(const Program& program) { return StepFailed(program) || !program.HasValidResults(); }

// Leaves the run marked failed for the caller, whichever way the rerun failed.
void MarkFailed(Program& program) {
  if (!program.log.ErrorRaised()) program.log.errorFlag = 1;
}

// Adds every output's share of one input's variance: the slope of the rerun
// against the base outputs, times the input's deviation, squared.
[[gnu::always_inline]] inline void AddSlopeVariancesTo(ModelResults& results, int noutputs, const Real* outputs,
                                                       double dx, double cv, Real x0) {
  for (int k = 1; k <= noutputs; ++k) {
    const Real slope = static_cast<Real>((static_cast<double>(outputs[k]) - results.baseOutputs[k]) / dx);
    // An output that does not depend on the input gets nothing from it, even when
    // the input's deviation is infinite (0 x inf would be NaN).
    if (slope == 0) continue;
    const double sd = static_cast<double>(slope) * cv * x0;
    results.outputVariances[k] = static_cast<Real>(results.outputVariances[k] + sd * sd);
  }
}

LIMNOVA_TARGET_AVX2 void AddSlopeVariancesAvx2(ModelResults& results, int noutputs, const Real* outputs, double dx,
                                               double cv, Real x0) {
  AddSlopeVariancesTo(results, noutputs, outputs, dx, cv, x0);
}

void AddSlopeVariances(ModelResults& results, int noutputs, const Real* outputs, double dx, double cv, Real x0) {
  if (HasAvx2()) return AddSlopeVariancesAvx2(results, noutputs, outputs, dx, cv, x0);
  AddSlopeVariancesTo(results, noutputs, outputs, dx, cv, x0);
}

// The inputs raised one at a time: first..last of the packed inputs, each by 3 %.
struct Reruns {
  int first = 1;
  int last = 0;
};

constexpr Real kStep = 1.03f;  // a 3 % raise of one input at a time

// Input i's raised value, or nullopt when it gets no rerun: no spread, no positive
// value, or a subnormal value that does not move at all (there is no slope to take).
std::optional<Real> Raised(const ModelResults& results, int i) {
  const Real x0 = results.inputValues[i];
  const double cv = results.inputCvs[i];
  if (!(cv > 0 && x0 > 0)) return std::nullopt;
  const Real raised = x0 * kStep;
  if (raised == x0) return std::nullopt;
  return raised;
}

// The reruns one after another on the program itself, or those from input
// reruns.first on. False after a failed rerun, which has put the inputs back and left
// the run marked failed.
bool RunSerially(Program& program, const Reruns& reruns) {
  ModelResults& results = program.results;
  const int noutputs = results.Noutputs;
  // Every other input already holds its packed value: only the raised one moves.
  const std::vector<MeanCv*> fields = InputFields(program);
  for (int i = reruns.first; i <= reruns.last; ++i) {
    const std::optional<Real> raised = Raised(results, i);
    if (!raised) continue;
    const Real x0 = results.inputValues[i];
    fields[i]->mean = *raised;
    SolveModel(program);
    fields[i]->mean = x0;
    if (RerunFailed(program)) {
      MarkFailed(program);
      program.log.analysisFailure = FailureMessage(program, "Rerun Failed with " + RaisedInputName(program, i));
      return false;
    }
    PackOutputs(program);
    AddSlopeVariances(results, noutputs, results.outputValues.data(), static_cast<double>(*raised) - x0,
                      results.inputCvs[i], x0);
  }
  return true;
}

// The pipeline's threads: the flows, the two chains and at least one worker, each on
// a core of its own.
constexpr int kPipelineThreads = 4;
// A pipeline that gives its reruns no faster than one thread would on an idle machine
// only holds CPUs that others wait for: its pace is checked every kLagWindow reruns.
constexpr int kLagWindow = 16;
constexpr int kLagWindows = 4;
constexpr double kLagLimit = 1.0;
// Copying the states and starting the threads take 2 to 4 ms before the first rerun
// comes out (measured on 12 and 50 segments). At about half the time per rerun after
// that, reruns that would take less than this on one thread gain little or lose: a
// 12-segment run took 14 ms pipelined against 12 ms on one thread.
constexpr double kMinimumSerialSeconds = 0.02;
// The CPUs' idle times come in ticks of 10 ms, cut at either reading: the readings are
// this far apart at least, the serial reruns going on between them, so that a CPU's
// count is off by a third at most.
constexpr double kLoadSpanSeconds = 0.03;
// The span's serial reruns run a few inputs at a time: each call of RunSerially gathers
// the inputs afresh.
constexpr int kSpanStep = 16;
// A reading from an earlier analysis of the process serves this long: beyond, the load
// it saw says little about the load now.
constexpr double kLoadReadingAge = 1.0;

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The phosphorus and nitrogen solutions the next rerun starts from.
struct ChainStarts {
  std::array<Real, SegmentSlots> phosphorus{};
  std::array<Real, SegmentSlots> nitrogen{};

  void Take(const Program& program) {
    for (int s = 1; s <= program.caseData.Nseg; ++s) {
      phosphorus[s] = program.results.predicted[s][Phosphorus];
      nitrogen[s] = program.results.predicted[s][Nitrogen];
    }
  }
  void Give(Program& program) const {
    for (int s = 1; s <= program.caseData.Nseg; ++s) {
      program.results.predicted[s][Phosphorus] = phosphorus[s];
      program.results.predicted[s][Nitrogen] = nitrogen[s];
    }
  }
};

// How many of the inputs first..last get a rerun.
int RerunCount(const ModelResults& results, int first, int last) {
  int n = 0;
  for (int i = first; i <= last; ++i) n += Raised(results, i) ? 1 : 0;
  return n;
}

// Where the serial reruns of the load span stopped: the pipeline's first input, and the
// threads it may use on the CPUs found idle (0: none, the reruns stay serial).
struct LoadSpan {
  int next = 0;
  int pipelineThreads = 0;
};

// The serial reruns from reruns.first on, kSpanStep at a time, until the CPUs' idle
// time has been read over kLoadSpanSeconds, from the process's last reading when it is
// recent. Reads the CPUs again at the end, so that the next analysis need not wait for
// a span. Nothing after a failed rerun, as RunSerially.
std::optional<LoadSpan> RunLoadSpan(Program& program, const Reruns& reruns, int threads) {
  const CpuReading before = LoadSpanStart(ReadCpus(), kLoadReadingAge);
  const auto spanned = [&] { return Seconds(Clock::now().time_since_epoch()) - before.wallSeconds; };
  int next = reruns.first;
  for (; next <= reruns.last && spanned() < kLoadSpanSeconds; next += kSpanStep) {
    if (!RunSerially(program, {next, std::min(next + kSpanStep - 1, reruns.last)})) return std::nullopt;
  }
  LoadSpan span;
  span.next = std::min(next, reruns.last + 1);
  span.pipelineThreads = PipelineThreadsOnIdle(threads, PipelineChains(program), IdleCpusSince(before));
  return span;
}

// Whether the pipeline gives its reruns no faster than one thread would (at
// cpuPerRerun each, timed on this thread), checked every kLagWindow reruns over the
// last kLagWindows windows from the first rerun given on: the reruns come in bursts,
// and the threads' start and the pipeline's filling say little about how it goes on.
// With lagAfter set it lags from that rerun on whatever its pace.
class PaceCheck {
 public:
  PaceCheck(int lagAfter, bool watching, double cpuPerRerun)
      : lagAfter_(lagAfter), watching_(watching), cpuPerRerun_(cpuPerRerun) {}

  // Called with the count k of reruns given so far.
  bool Lagging(int k) {
    if (lagAfter_ > 0 && k >= lagAfter_) return true;
    if (!watching_ || (k - 1) % kLagWindow != 0) return false;
    const int window = (k - 1) / kLagWindow;
    const Clock::time_point now = Clock::now();
    marks_[static_cast<std::size_t>(window % (kLagWindows + 1))] = now;
    if (window < 2) return false;
    const int span = std::min(window, kLagWindows);
    const Clock::time_point from = marks_[static_cast<std::size_t>((window - span) % (kLagWindows + 1))];
    return Seconds(now - from) > kLagLimit * cpuPerRerun_ * kLagWindow * span;
  }

 private:
  int lagAfter_;
  bool watching_;
  double cpuPerRerun_;
  std::array<Clock::time_point, kLagWindows + 1> marks_{};  // when each window began
};

// The reruns, on worker threads when the analysis is large enough to gain from them
// and the CPUs are idle for every thread the pipeline starts; false after a failed
// rerun, as RunSerially. The first reruns run serially and are timed, and the serial
// reruns go on until the idle time of the CPUs has been taken over a span long enough
// to tell (from the process's last reading when that is recent): the pipeline then
// takes over while it gives reruns faster than they came, and the serial reruns
// continue from where it is when it does not. A failure anywhere in the pipeline's
// part repeats the whole analysis serially from the start.
bool RunReruns(Program& program, const Reruns& reruns) {
  const AnalysisThreading threading = CurrentAnalysisThreading();
  const int threads = threading.threads > 0 ? threading.threads : EngineThreads();
  // A message logged by a rerun would be lost on a copy.
  if (threads < kPipelineThreads || program.log.Collecting() || program.caseData.Nseg < threading.minimumSegments)
    return RunSerially(program, reruns);
  ModelResults& results = program.results;
  const int count = RerunCount(results, reruns.first, reruns.last);
  if (count < threading.minimumReruns || count <= threading.timedReruns) return RunSerially(program, reruns);

  ChainStarts starts;
  starts.Take(program);
  // The timed reruns.
  int timedEnd = reruns.first;
  for (int timed = 0; timed < threading.timedReruns; ++timedEnd) timed += Raised(results, timedEnd) ? 1 : 0;
  const double cpuStart = ThreadCpuSeconds();
  if (!RunSerially(program, {reruns.first, timedEnd - 1})) return false;
  // Without timed reruns there is no pace to keep.
  const bool watch = threading.watchLoad && threading.timedReruns > 0;
  const double cpuPerRerun = watch ? (ThreadCpuSeconds() - cpuStart) / threading.timedReruns : 0.0;
  // Reruns that one thread gives this fast gain nothing from the pipeline.
  const auto tooFewForThreads = [&](int from) {
    return watch && cpuPerRerun * RerunCount(results, from, reruns.last) < kMinimumSerialSeconds;
  };
  if (tooFewForThreads(timedEnd)) return RunSerially(program, {timedEnd, reruns.last});

  LoadSpan span{timedEnd, threads};
  if (threading.watchLoad) {
    const std::optional<LoadSpan> spanned = RunLoadSpan(program, {timedEnd, reruns.last}, threads);
    if (!spanned) return false;
    span = *spanned;
  }
  const int next = span.next;
  if (RerunCount(results, next, reruns.last) == 0) return true;
  if (tooFewForThreads(next) || span.pipelineThreads == 0) return RunSerially(program, {next, reruns.last});

  std::vector<Rerun> list;
  list.reserve(static_cast<std::size_t>(RerunCount(results, next, reruns.last)));
  for (int i = next; i <= reruns.last; ++i) {
    if (const std::optional<Real> raised = Raised(results, i)) list.push_back({i, results.inputValues[i], *raised});
  }
  const int noutputs = results.Noutputs;
  PaceCheck pace(threading.lagAfter, watch && threading.watchPace, cpuPerRerun);
  const PipelineOutcome outcome = RunPipelinedReruns(
      program, list, span.pipelineThreads,
      [&](int k, const Real* outputs) {
        const Rerun& rerun = list[static_cast<std::size_t>(k)];
        AddSlopeVariances(results, noutputs, outputs, static_cast<double>(rerun.raised) - rerun.x0,
                          results.inputCvs[rerun.input], rerun.x0);
      },
      [&pace](int k) { return pace.Lagging(k); });
  if (!outcome.failed) {
    if (outcome.taken == static_cast<int>(list.size())) return true;
    if (RunSerially(program, {list[static_cast<std::size_t>(outcome.taken)].input, reruns.last})) return true;
  }
  // A failed rerun leaves the state of the serial analysis only when every rerun
  // before it ran on the program itself.
  starts.Give(program);
  for (int k = 1; k <= noutputs; ++k) results.outputVariances[k] = 0;
  return RunSerially(program, reruns);
}

}  // namespace

void PackOutputs(Program& program) {
  ModelResults& results = program.results;
  int k = 0;
  ForEachOutput(program, [&](Real& value, Real&, bool) { results.outputValues[++k] = value; });
  results.Noutputs = static_cast<Int>(k);
}

// In: outputVariances in packing order, outputValues as packed. Out: the
// variance tables, and the CVs of the derived observed diagnostics
// (sd / packed value).
void UnpackVariances(Program& program) {
  ModelResults& results = program.results;
  int k = 0;
  ForEachOutput(program, [&](Real&, Real& variance, bool cvOnly) {
    ++k;
    const double v = results.outputVariances[k];
    if (cvOnly) {
      variance = static_cast<Real>(SafeDivide(std::sqrt(v), results.outputValues[k]));
    } else {
      variance = static_cast<Real>(v);
    }
  });
}

void PackInputs(Program& program) {
  ModelResults& results = program.results;
  int k = 0;
  ForEachInput(
      program,
      [&](MeanCv& input, InputId) {
        ++k;
        results.inputValues[k] = input.mean;
        results.inputCvs[k] = input.cv;
      },
      [&] { results.NparamInputs = static_cast<Int>(k); });
  results.Ninputs = static_cast<Int>(k);
}

std::vector<MeanCv*> InputFields(Program& program) {
  std::vector<MeanCv*> fields(1, nullptr);
  ForEachInput(
      program, [&](MeanCv& input, InputId) { fields.push_back(&input); }, [] {});
  return fields;
}

void UnpackInputs(Program& program) {
  const ModelResults& results = program.results;
  int k = 0;
  ForEachInput(
      program, [&](MeanCv& input, InputId) { input.mean = results.inputValues[++k]; }, [] {});
}

// In: a solved case (collection off), ErrorAnalysisOption choosing the inputs.
// Out: the variances of every overall-balance term and prediction and the CVs
// of the derived observed diagnostics; every input as it was; the unperturbed
// solution. A failed rerun restores the inputs, leaves errorFlag set and stops.
void RunErrorAnalysis(Program& program) {
  ModelResults& results = program.results;
  program.log.analysisFailure.clear();
  PackOutputs(program);
  PackInputs(program);
  const int noutputs = results.Noutputs;
  for (int k = 1; k <= noutputs; ++k) {
    results.outputVariances[k] = 0;
    results.baseOutputs[k] = results.outputValues[k];
  }

  int first = 1;
  int last = 0;
  switch (program.caseData.modelOptions[ErrorAnalysisOption]) {
    case AllInputs: last = results.Ninputs; break;
    case ModelParameters: last = results.NparamInputs; break;
    case DataInputs:
      first = results.NparamInputs + 1;
      last = results.Ninputs;
      break;
    default: break;
  }

  if (!RunReruns(program, {first, last})) return;

  // The derived observed CVs are relative to the unperturbed outputs.
  for (int k = 1; k <= noutputs; ++k) results.outputValues[k] = results.baseOutputs[k];
  UnpackVariances(program);
  UnpackInputs(program);
  SolveModel(program);
  if (RerunFailed(program)) {
    MarkFailed(program);
    program.log.analysisFailure = FailureMessage(program, "Unperturbed Solution Failed");
  } else if (!NonFiniteVarianceMessage(program).empty()) {
    // Set directly: with collection off no message would set it, and a study's
    // silent rerun must stop on it too.
    program.log.errorFlag = 1;
  }
}

// Scans the stored tables in PackOutputs' order.
std::string NonFiniteVarianceMessage(const Program& program) {
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  const int nvars = program.dictionary.Nvars;
  // Built only for a message: the scan runs after every analysis and allocates nothing.
  const std::string_view prefix = "Invalid Error Analysis: ";
  for (int q = WaterFlow; q <= NitrogenLoad; ++q) {
    for (int term = 1; term <= program.labels.Nterms; ++term) {
      if (std::isfinite(results.overallBalanceVariance[q][term])) continue;
      return std::string(prefix) + "Variance Not a Finite Number for " + BalanceQuantityName(program, q) + ", Term " +
             std::to_string(term);
    }
  }
  for (int v = 1; v <= nvars; ++v) {
    for (int s = 1; s <= data.Nseg + 1; ++s) {
      if (std::isfinite(results.predictedVariance[s][v])) continue;
      return std::string(prefix) + "Variance Not a Finite Number for " + program.dictionary.variableNames[v] +
             ", Segment " + std::to_string(s);
    }
  }
  for (int v = 11; v <= nvars; ++v) {
    for (int s = 1; s <= data.Nseg + 1; ++s) {
      if (std::isfinite(data.segments[s].observed[v].cv)) continue;
      return std::string(prefix) + "Observed CV Not a Finite Number for " + program.dictionary.variableNames[v] +
             ", Segment " + std::to_string(s);
    }
  }
  return "";
}

}  // namespace engine
