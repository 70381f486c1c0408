#include "studies/load_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "case/field_range.h"
#include "case/helpers.h"
#include "case/message_log.h"
#include "case/number_text.h"
#include "engine/availability.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "listings/listing_kit.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace studies {

using namespace casemodel;
using listings::Align;
using listings::Listing;

namespace {

constexpr const char* SheetName = "Load Response";
constexpr const char* ChartSheetName = "plot response";
constexpr int Runs = ResponseRuns;
// The save area's second half: tributary t's non-point fields lie at t + 100.
constexpr int NonPointSlot = 100;
// The run rows' columns, as the listing names them.
constexpr std::array<const char*, 8> ColumnCaptions = {"Scale",     "Flow", "P Load",     "P Conc",
                                                       "Predicted", "CV",   "Lower Band", "Upper Band"};

// A double rounded to 32 bits; beyond their range an infinity, as a scale that large
// leaves the loads, so that the run fails on it instead of on a wrapped value.
Real ToReal(double value) {
  constexpr double most = std::numeric_limits<Real>::max();
  if (value > most) return std::numeric_limits<Real>::infinity();
  if (value < -most) return -std::numeric_limits<Real>::infinity();
  return static_cast<Real>(value);
}

void Show(const StatusText& status, const std::string& text) {
  if (status) status(text);
}

void Message(Program& program, const std::string& text) { program.host->MessageBox(text, MessageIcon::None, ""); }

std::string Numbered(int number, const std::string& name) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string(digits) + " " + name;
}

int FirstSelected(const ResponseChoices& choices) { return choices.tributary == 0 ? 1 : choices.tributary; }
int LastSelected(const CaseData& data, const ResponseChoices& choices) {
  return choices.tributary == 0 ? data.Ntrib : choices.tributary;
}

bool ChoicesInRange(const Program& program, const ResponseChoices& choices) {
  const CaseData& data = program.caseData;
  return choices.tributary >= 0 && choices.tributary <= data.Ntrib && choices.segment >= 1 &&
         choices.segment <= data.Nseg + 1 && choices.variable >= 1 && choices.variable <= MaxVariables &&
         (choices.method == VaryInflowConcs || choices.method == VaryFlows);
}

// Every scaled field of tributary t := scale x its saved value; CVs stay.
void ScaleFields(Tributary& trib, const ResponseSave& save, int t, int method, Real scale) {
  auto scaled = [scale](Real saved) { return ToReal(static_cast<double>(scale) * saved); };
  if (method == VaryInflowConcs) {
    trib.inflowConc[TotalP].mean = scaled(save.first[t]);
    trib.inflowConc[OrthoP].mean = scaled(save.second[t]);
    trib.nonPointConc[TotalP].mean = scaled(save.first[t + NonPointSlot]);
    trib.nonPointConc[OrthoP].mean = scaled(save.second[t + NonPointSlot]);
  } else {
    trib.flow.mean = scaled(save.first[t]);
    trib.nonPointFlow.mean = scaled(save.first[t + NonPointSlot]);
  }
}

void RestoreFields(EngineState& state, const ResponseChoices& choices, const ResponseSave& save) {
  CaseData& data = state.caseData;
  for (int t = FirstSelected(choices); t <= LastSelected(data, choices); ++t) {
    Tributary& trib = data.tributaries[t];
    if (choices.method == VaryInflowConcs) {
      trib.inflowConc[TotalP].mean = save.first[t];
      trib.inflowConc[OrthoP].mean = save.second[t];
      trib.nonPointConc[TotalP].mean = save.first[t + NonPointSlot];
      trib.nonPointConc[OrthoP].mean = save.second[t + NonPointSlot];
    } else {
      trib.flow.mean = save.first[t];
      trib.nonPointFlow.mean = save.first[t + NonPointSlot];
    }
  }
}

// A rerun of the scaled case without checks, as the error analysis makes them: failed
// when errorFlag is set or the solution left no valid results.
bool RerunFailed(const EngineState& state) { return engine::StepFailed(state) || !state.HasValidResults(); }

// What a failed error analysis left as its cause, as the checked run would log it: the
// analysis's own stop, else the variance that is not finite.
std::string AnalysisFailureCause(const EngineState& state) {
  if (!state.log.analysisFailure.empty()) return state.log.analysisFailure;
  if (!state.HasValidResults()) return state.log.droppedCause;
  return engine::NonFiniteVarianceMessage(state);
}

void ListHeader(Listing& listing, const ResponseChoices& choices) {
  const Program& program = listing.program();
  const std::string& variableName = program.dictionary.variableNames[choices.variable];
  listing.PasteHeader("Header_response", 0);
  listing.Cell(1, 1).SetValue(TributaryEntry(program, choices.tributary));
  listing.Cell(1, 2).SetValue(SegmentEntry(program, choices.segment));
  listing.Cell(1, 3).SetValue(variableName);
  sheets::Range name = listing.Cell(4, 5);
  name.SetValue(" " + variableName);
  name.SetHorizontalAlignment(sheets::HorizontalAlignment::Left);
}

// The numbers of run's row in column order: the scale (the base run has text), Q, W and
// their concentration, then, with a variable, its prediction, CV and one-CV band.
int RowNumbers(const ResponseRow& row, int run, int variable, double (&numbers)[8]) {
  const Real Q = row.flow;
  const Real W = row.load;
  numbers[0] = run == 0 ? 0.0 : row.scale;
  numbers[1] = Q;
  numbers[2] = W;
  numbers[3] = ToReal(SafeDivide(W, Q));
  if (variable <= 0) return 4;
  const Real P = row.predicted[variable];
  const double variance = row.variance[variable];
  const Real CV = ToReal(SafeDivide(std::sqrt(variance), P));
  numbers[4] = P;
  numbers[5] = CV;
  numbers[6] = ToReal(P / (1.0 + CV));
  numbers[7] = ToReal(P * (1.0 + CV));
  return 8;
}

// One run row: the scale (the base run says so), Q, W and their concentration, the
// prediction, its CV and the one-CV band.
void ListRunRow(Listing& listing, int run, const ResponseRow& row, int variable) {
  const Real Q = row.flow;
  const Real W = row.load;
  const Real P = row.predicted[variable];
  const double variance = row.variance[variable];
  const Real CV = ToReal(SafeDivide(std::sqrt(variance), P));

  if (run == 0) {
    listing.PutText(0, "Base:", Align::Right);
  } else {
    listing.Put(0, row.scale);
  }
  listing.Put(1, Q);
  listing.Put(2, W);
  listing.Put(3, ToReal(SafeDivide(W, Q)));
  listing.Put(4, P);
  listing.Put(5, CV);
  listing.Put(6, ToReal(P / (1.0 + CV)));
  listing.Put(7, ToReal(P * (1.0 + CV)));
  for (int c = 1; c <= 7; ++c) listing.Cell(c).SetNumberFormat("0.0");
  listing.Cell(0).SetNumberFormat("0.00");
  listing.Cell(5).SetNumberFormat("0.00");
}

// The sheet "plot response", whose first chart is the study's, or null. A study looks
// it up once, after its final run, for the picture and for the chart it shows.
std::shared_ptr<sheets::Worksheet> ResponseChartSheet(Program& program) {
  auto book = workbook::TemplateWorkbook(program);
  return book ? book->FindSheet(ChartSheetName) : nullptr;
}

sheets::Chart* FirstChart(sheets::Worksheet* owner) {
  if (!owner || owner->Charts().empty()) return nullptr;
  return &owner->Charts().front();
}

// Every picture on the sheet gone; outside batch mode the chart's picture at A22 and,
// for the workbook destination, a blank in I43 that stretches the used range, which
// delivery copies, over the picture.
void PasteChart(Program& program, sheets::Worksheet& sheet, sheets::Chart* chart, const listings::DrawPicture& draw) {
  sheet.DeletePictures();
  if (program.run.InBatchMode()) return;
  if (chart) {
    if (draw) {
      listings::ChartPicture picture = draw(*chart);
      if (!picture.bytes.empty()) {
        sheet.AddPicture(sheet.Range("A22"), std::move(picture.bytes), picture.widthPoints, picture.heightPoints);
      }
    }
  } else {
    Message(program, workbook::MissingSheetMessage(ChartSheetName));
  }
  if (program.caseData.modelOptions[OutputDestinationOption] == ExcelWorkbook) {
    sheet.Range("I43").SetValue(" ");
  }
}

}  // namespace

std::string TributaryEntry(const Program& program, int t) {
  if (t == 0) return AllTributariesEntry;
  return Numbered(t, program.caseData.tributaries[t].name);
}

std::string SegmentEntry(const Program& program, int s) {
  const CaseData& data = program.caseData;
  if (s == data.Nseg + 1) return data.segments[s].name;
  return Numbered(s, data.segments[s].name);
}

std::optional<float> ScaleValue(std::optional<double> number) {
  if (!number || !casemodel::FitsField(*number, casemodel::FieldKind::Real)) return std::nullopt;
  // What fits and lies beyond the largest real rounds to it.
  const double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(*number, -largest, largest));
}

bool LegalScaleRange(const ResponseChoices& choices) {
  return choices.low && choices.high && !(*choices.high < *choices.low);
}

float ResponseScale(float low, float high, int run) {
  if (run == 0) return 1.0f;
  const Real step = ToReal((static_cast<double>(high) - low) / 9);
  return ToReal(low + static_cast<double>(step) * (run - 1));
}

std::string RunName(float low, float high, int run) {
  if (run == 0) return "Base Run";
  return "Run at Scale " + FormatReal(ResponseScale(low, high, run));
}

std::string FailedRunText(float low, float high, int run) { return RunName(low, high, run) + " Failed"; }

std::string UnlistableRowText(float low, float high, int run, int column) {
  return std::string(ColumnCaptions[static_cast<std::size_t>(column)]) + " Beyond Listing Range in " +
         RunName(low, high, run);
}

int FirstUnlistable(const ResponseRow& row, int run, int variable) {
  double numbers[8];
  const int count = RowNumbers(row, run, variable, numbers);
  for (int c = 0; c < count; ++c) {
    if (!std::isfinite(numbers[c])) return c;
  }
  return -1;
}

bool Lists(const ResponseResult& result, int variable) {
  for (int run = 0; run < result.rows; ++run) {
    const int column = FirstUnlistable(result.row[run], run, variable);
    // A row that fails before the variable's columns ended the runs for every variable.
    if (column >= 4 || (column >= 0 && run != result.rows - 1)) return false;
  }
  return true;
}

ResponseSave SaveResponseFields(const EngineState& state, int method) {
  const CaseData& data = state.caseData;
  ResponseSave save;
  for (int s = 1; s <= data.Nseg; ++s) {
    save.phosphorus[s] = state.results.predicted[s][Phosphorus];
    save.nitrogen[s] = state.results.predicted[s][Nitrogen];
  }
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (method == VaryInflowConcs) {
      save.first[t] = trib.inflowConc[TotalP].mean;
      save.second[t] = trib.inflowConc[OrthoP].mean;
      save.first[t + NonPointSlot] = trib.nonPointConc[TotalP].mean;
      save.second[t + NonPointSlot] = trib.nonPointConc[OrthoP].mean;
    } else {
      save.first[t] = trib.flow.mean;
      save.first[t + NonPointSlot] = trib.nonPointFlow.mean;
    }
  }
  return save;
}

bool ComputeResponseRun(EngineState& state, const ResponseChoices& choices, const ResponseSave& save, int run,
                        ResponseRow& row, std::string& cause) {
  CaseData& data = state.caseData;
  const Real scale = ResponseScale(*choices.low, *choices.high, run);
  for (int t = FirstSelected(choices); t <= LastSelected(data, choices); ++t) {
    ScaleFields(data.tributaries[t], save, t, choices.method, scale);
  }
  state.log.messagesOn = 0;
  engine::ApplyAvailabilityFactors(state);
  engine::SolveModel(state);
  if (RerunFailed(state)) {
    cause = state.log.droppedCause;
    return false;
  }
  engine::RunErrorAnalysis(state);
  if (RerunFailed(state)) {
    cause = AnalysisFailureCause(state);
    return false;
  }

  // Q and W over the selected tributaries' own flow and inflow fields, never the
  // derived non-point ones.
  double q = 0;
  double w = 0;
  for (int t = FirstSelected(choices); t <= LastSelected(data, choices); ++t) {
    const Tributary& trib = data.tributaries[t];
    q += trib.flow.mean;
    w += static_cast<double>(trib.inflowConc[TotalP].mean) * trib.flow.mean;  // mg/m3 x hm3/yr = kg/yr
  }
  row.scale = scale;
  row.flow = ToReal(q);
  row.load = ToReal(w);
  row.predicted = state.results.predicted[choices.segment];
  row.variance = state.results.predictedVariance[choices.segment];
  return true;
}

void FinishResponse(EngineState& state, const ResponseChoices& choices, const ResponseSave& save,
                    ResponseResult& result) {
  RestoreFields(state, choices, save);
  if (result.scaledRunsDone) {
    engine::RunModel(state);
    // The study's result is the final run's: a failed one is a failed study.
    result.finalRunDone = !state.log.ErrorRaised() && state.HasValidResults();
  } else {
    // The effective loads were built from scaled inputs: build them again, silently,
    // so that the case holds exactly what it held before the study. The next solution's
    // iterations start from the predictions the study found, not from a scaled run's.
    state.log.messagesOn = 0;
    engine::ApplyAvailabilityFactors(state);
    for (int s = 1; s <= state.caseData.Nseg; ++s) {
      state.results.predicted[s][Phosphorus] = save.phosphorus[s];
      state.results.predicted[s][Nitrogen] = save.nitrogen[s];
    }
    state.resultsValid = 0;
  }
  // A failed final run has left resultsValid 0 itself.
  if (!result.finalRunDone) state.log.errorFlag = 1;
}

ResponseResult ComputeResponse(EngineState& state, const ResponseChoices& choices) {
  const ResponseSave save = SaveResponseFields(state, choices.method);
  ResponseResult result;
  bool unlistable = false;
  while (result.rows <= Runs) {
    if (!ComputeResponseRun(state, choices, save, result.rows, result.row[result.rows], result.failureCause)) {
      result.failedRun = result.rows;
      break;
    }
    unlistable = FirstUnlistable(result.row[result.rows], result.rows, choices.variable) >= 0;
    ++result.rows;
    if (unlistable) break;
  }
  result.scaledRunsDone = result.rows == Runs + 1 && !unlistable;
  FinishResponse(state, choices, save, result);
  return result;
}

namespace {

// RunLoadResponse, which also hands back the chart sheet a completed study found.
bool LoadResponse(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                  const StatusText& status, ComputedStudy* computed, std::shared_ptr<sheets::Worksheet>& chartSheet,
                  StudyFailure& failure) {
  if (!LegalScaleRange(choices)) {
    Message(program, IllegalRangeMessage);
    program.log.errorFlag = 1;
    return false;
  }
  if (!ChoicesInRange(program, choices)) {
    program.log.errorFlag = 1;
    return false;
  }
  Show(status, "Running...");

  bool ran = false;     // the compute phase has run
  bool listed = false;  // and its rows are on the sheet
  bool completed = false;
  try {
    std::optional<Listing> listing = Listing::Start(program, SheetName, "A3");
    if (listing) {
      ListHeader(*listing, choices);
      listing->SetRow(6);
      listing->NameColumns(std::vector<std::string>(ColumnCaptions.begin(), ColumnCaptions.end()));
      ResponseResult result;
      if (computed && computed->await) computed->await();
      if (computed && computed->computed && Lists(computed->result, choices.variable) &&
          SameBits(program.engine(), *computed->start)) {
        computed->used = true;
        program.engine() = *computed->end;
        for (const std::string& box : computed->boxes) Message(program, box);
        result = computed->result;
      } else {
        result = ComputeResponse(program, choices);
      }
      ran = true;
      for (int run = 0; run < result.rows; ++run) {
        // The row that ended the runs, when the listing cannot show it, ends the study
        // as a failed run does.
        if (const int column = FirstUnlistable(result.row[run], run, choices.variable); column >= 0) {
          failure.verdict = UnlistableRowText(*choices.low, *choices.high, run, column);
          break;
        }
        listing->AddRows(1);
        ListRunRow(*listing, run, result.row[run], choices.variable);
      }
      listed = true;
      if (result.failedRun >= 0) {
        failure.verdict = FailedRunText(*choices.low, *choices.high, result.failedRun);
        failure.cause = result.failureCause;
      }
      if (result.scaledRunsDone) {
        workbook::ExcelLink& link = workbook::Link(program);
        if (link.EXCEL()) link.EXCEL()->Calculate();
      }
      if (result.finalRunDone) {
        chartSheet = ResponseChartSheet(program);
        PasteChart(program, listing->Sheet(), FirstChart(chartSheet.get()), draw);
        completed = true;
      }
    }
  } catch (const sheets::Error& error) {
    Message(program, error.what());
  }

  // A missing sheet ran nothing. Rows whose listing failed fail the study's results as
  // a failed run would; the case has its fields back already.
  if (ran && !listed) program.resultsValid = 0;
  if (!completed) program.log.errorFlag = 1;
  // As the main window's status after a run: a study that failed is no success.
  Show(status, completed ? "Ready" : "Errors");
  return completed;
}

}  // namespace

bool RunLoadResponse(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                     const StatusText& status, ComputedStudy* computed) {
  std::shared_ptr<sheets::Worksheet> chartSheet;
  StudyFailure failure;
  return LoadResponse(program, choices, draw, status, computed, chartSheet, failure);
}

std::string NotCompletedText(const StudyFailure& failure) {
  std::string text = NotCompletedPrefix + failure.verdict;
  if (!failure.cause.empty()) text += "\n" + failure.cause;
  return text;
}

bool RunResponseStudy(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                      const StatusText& status, StudyCaller caller, ComputedStudy* computed, StudyFailure* failure) {
  MessageLog& log = program.log;
  const Int savedShowWarnings = log.showWarnings;
  log.showWarnings = 0;

  // Outside batch mode the study draws the chart for its sheet; that picture serves.
  bool drawn = false;
  listings::DrawPicture drawing;
  if (draw) {
    drawing = [&](const sheets::Chart& chart) {
      drawn = true;
      return draw(chart);
    };
  }
  bool shown = false;
  std::shared_ptr<sheets::Worksheet> owner;
  StudyFailure failed;
  if (LoadResponse(program, choices, drawing, status, computed, owner, failed) && !log.ErrorRaised()) {
    const int count = owner ? static_cast<int>(owner->Charts().size()) : 0;
    program.DebugBox(caller == StudyCaller::Window
                         ? "frmresponse: N15: Creating CurrentWkChart of " + std::to_string(count)
                         : "frmresponse N25: chart Object Count=" + std::to_string(count));
    if (count > 0) {
      workbook::ExcelLink& link = workbook::Link(program);
      link.CurrentWkChart = &owner->Charts().front();
      if (draw && !drawn) draw(*link.CurrentWkChart);
      shown = true;
    } else if (program.run.InBatchMode()) {
      // Outside batch mode the study has already said so.
      Message(program, workbook::MissingSheetMessage(ChartSheetName));
    }
  }
  log.showWarnings = savedShowWarnings;
  // The reruns log nothing, so without this box a failed run would pass unseen.
  if (!failed.verdict.empty() && caller == StudyCaller::Window) {
    const std::string text = NotCompletedText(failed);
    program.host->MessageBox(text, MessageIcon::Exclamation, "");
    LogShownFailure(log, text);
  }
  if (failure) *failure = failed;
  return shown;
}

}  // namespace studies
