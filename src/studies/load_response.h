#pragma once
// The load-response study on "Load Response" (anchor A3): the phosphorus loads of one
// tributary or of all of them scaled over ten factors from a low to a high bound, by
// their total P and ortho-P concentrations or by their flows; for the base case and each
// scale the model is solved with its error analysis and one row lists the tributary
// flow and load, one prediction, its CV and a one-CV band. The chart of "plot response"
// shows the rows; its picture is drawn by the caller and stays in memory.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case/program.h"
#include "listings/chart_it.h"

namespace studies {

using casemodel::EngineState;
using casemodel::Program;
using casemodel::Real;

enum LoadMethod : int { VaryInflowConcs = 0, VaryFlows = 1 };

inline constexpr const char* IllegalRangeMessage = "Illegal Range for Load Scale";
inline constexpr const char* MethodNames[] = {"Vary Inflow Concs", "Vary Flows"};
inline constexpr const char* AllTributariesEntry = "All";
inline constexpr const char* NotCompletedPrefix = "Load Response Not Completed: ";

// What the load-response window's controls say at the start of a study.
struct ResponseChoices {
  int tributary = 0;  // 0: all tributaries, t: tributary t alone
  int segment = 1;    // 1..Nseg, or Nseg + 1 for the whole water body
  int variable = 2;   // ResultVariable
  int method = VaryInflowConcs;
  std::optional<float> low;  // nothing: the box holds no number
  std::optional<float> high;
};

// The list entries: tributary t (0 "All") and segment s as the number formatted "00", a
// blank and the name; the whole water body by its name alone.
std::string TributaryEntry(const Program& program, int t);
std::string SegmentEntry(const Program& program, int s);

// A box's number as a scale: nothing when there is none or it does not fit a 32-bit
// real (casemodel::FitsField).
std::optional<float> ScaleValue(std::optional<double> number);
// Both bounds are numbers and high is not below low.
bool LegalScaleRange(const ResponseChoices& choices);
// The scale of run r: 1 for the base run 0, else low + step * (r - 1) with the 32-bit
// step (high - low) / 9, so that runs 1..10 run from low to high in equal steps.
float ResponseScale(float low, float high, int run);
// Run r by name: "Base Run" for run 0, else "Run at Scale X" with the run's scale in its
// shortest exact text ("0.2", "1e-30").
std::string RunName(float low, float high, int run);
// What ended a study on its failed run: "Base Run Failed", "Run at Scale X Failed".
std::string FailedRunText(float low, float high, int run);
// What ended a study on a row the listing cannot show: the first such column by its
// caption, "P Load Beyond Listing Range in Base Run".
std::string UnlistableRowText(float low, float high, int run, int column);

inline constexpr int ResponseRuns = 10;  // scaled runs after the base run 0

// What one listed run row shows, computed right after its run: the selected
// tributaries' flow and load over their own fields, and the chosen segment's predictions
// and their variances by ResultVariable, of which the listing shows its variable's.
struct ResponseRow {
  Real scale = 0;
  Real flow = 0;
  Real load = 0;
  std::array<Real, casemodel::MaxVariables + 1> predicted{};
  std::array<Real, casemodel::MaxVariables + 1> variance{};
};

// The runs of one study as its listing needs them.
struct ResponseResult {
  int rows = 0;              // rows 0..rows - 1 ran; a failed run, or a row the listing
                             // cannot show (a number not finite), ends them
  int failedRun = -1;        // the run whose solution or error analysis failed, or -1
  std::string failureCause;  // what the failed run left as its cause, or nothing
  bool scaledRunsDone = false;
  bool finalRunDone = false;  // the checked run of the restored case left valid results
  std::array<ResponseRow, ResponseRuns + 1> row{};
};

// What a study puts back as it found it: the tributary fields the method scales, of
// every tributary (the study's own save area; tributary t's non-point fields lie at
// t + 100), and the phosphorus and nitrogen predictions of each segment, from which
// the next solution's iterations start.
struct ResponseSave {
  std::array<Real, 2 * casemodel::TributarySlots> first{};
  std::array<Real, 2 * casemodel::TributarySlots> second{};
  std::array<Real, casemodel::SegmentSlots> phosphorus{};
  std::array<Real, casemodel::SegmentSlots> nitrogen{};
};
ResponseSave SaveResponseFields(const EngineState& state, int method);

// The compute phase of a study whose choices are legal and in range, on any engine
// state and without a host: the base run and the ten scaled runs, each solved with its
// error analysis and no messages; then the restored case's checked run, whose messages
// and boxes are the state's own. A failed scaled run restores the fields and the
// phosphorus and nitrogen predictions, rebuilds the effective loads silently and leaves
// resultsValid 0, so that the next study starts as it would after the checked run; any
// failure leaves errorFlag 1.
// The runs stop, as failed, at a row whose listing would fail on a number that is not
// finite; with variable 0 only the numbers that do not depend on the variable count.
ResponseResult ComputeResponse(EngineState& state, const ResponseChoices& choices);
// The first column of run's row that the listing of variable cannot show, or -1.
int FirstUnlistable(const ResponseRow& row, int run, int variable);
// A result computed with variable 0 stands for variable's when each row it lists shows.
bool Lists(const ResponseResult& result, int variable);
// The same in steps, so that the run 0 both methods share is made once: one run with
// its row (false when it failed, with cause set to what the run left as its cause), and
// the end after every run or after a failed one.
bool ComputeResponseRun(EngineState& state, const ResponseChoices& choices, const ResponseSave& save, int run,
                        ResponseRow& row, std::string& cause);
void FinishResponse(EngineState& state, const ResponseChoices& choices, const ResponseSave& save,
                    ResponseResult& result);

// A study computed ahead, on a copy of the engine state, by the metamodel batch. The
// study uses it only when the program's engine state at its start is bit for bit the
// state the copy started from; otherwise it computes in place.
struct ComputedStudy {
  std::function<void()> await;  // returns once the fields below are final; unset: they are
  bool computed = false;        // false: the computation did not complete
  std::shared_ptr<const EngineState> start;
  std::shared_ptr<const EngineState> end;
  std::vector<std::string> boxes;  // the boxes its final run would have shown, in order
  ResponseResult result;
  bool used = false;  // set by the study that listed it
};

// Shows a status text in the window's own status label.
using StatusText = std::function<void(const std::string&)>;

// RunLoadResponse: an illegal range shows its message, sets errorFlag and changes
// nothing. Otherwise the listing is rebuilt, the chosen tributaries' fields are scaled
// and put back bit for bit, and the restored case is run again with its checks; then
// every picture on the sheet is replaced, outside batch mode, by the chart that draw
// makes (none without draw). False after a failed run or a row the listing cannot
// show: errorFlag 1, resultsValid 0, the rows before it kept and nothing pasted. With computed, its runs, state, log
// and boxes stand for the compute phase when its start state is the program's. The
// status is "Ready" after a completed study and "Errors" after one that ran and failed.
bool RunLoadResponse(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                     const StatusText& status, ComputedStudy* computed = nullptr);

enum class StudyCaller { Window, Metamodels };

// Why a study did not complete: its FailedRunText or UnlistableRowText, and the cause its
// failed run left (a failed solution's first message, the error analysis's stop); both
// empty after a study that completed, the cause also when the run left none.
struct StudyFailure {
  std::string verdict;
  std::string cause;
};
// The window's box for it: NotCompletedPrefix and the verdict, then the cause on a line
// of its own.
std::string NotCompletedText(const StudyFailure& failure);

// One study with its chart, as the window's Run and each run of the metamodel batch
// make it: warnings are not shown while it runs, and after a successful study the chart
// of "plot response" becomes CurrentWkChart and is drawn once, in batch mode too. True
// when the chart is there to be shown (the window's resultShown). A study that ended on
// a failed run, or on a row the listing cannot show, says why in failure; the window's
// study also says so in a box (NotCompletedText) and in the log, the batch's leave that
// to the batch.
bool RunResponseStudy(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                      const StatusText& status, StudyCaller caller, ComputedStudy* computed = nullptr,
                      StudyFailure* failure = nullptr);

}  // namespace studies
