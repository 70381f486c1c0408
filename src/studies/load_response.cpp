#include "studies/load_response.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "case/helpers.h"
#include "engine/availability.h"
#include "engine/error_analysis.h"
#include "engine/run_driver.h"
#include "listings/listing_kit.h"
#include "sheets/errors.h"
#include "sheets/model.h"
#include "studies/calibration_state.h"
#include "workbook/delivery.h"
#include "workbook/link.h"

namespace studies {

using namespace casemodel;
using listings::Align;
using listings::Listing;

namespace {

constexpr const char* SheetName = "Load Response";
constexpr const char* ChartSheetName = "plot response";
constexpr int Runs = 10;  // scaled runs after the base run 0
// The save area's second half: tributary t's non-point fields lie at t + 100.
constexpr int NonPointSlot = 100;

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

int FirstSelected(const Program&, const ResponseChoices& choices) {
  return choices.tributary == 0 ? 1 : choices.tributary;
}
int LastSelected(const Program& program, const ResponseChoices& choices) {
  return choices.tributary == 0 ? program.caseData.Ntrib : choices.tributary;
}

bool ChoicesInRange(const Program& program, const ResponseChoices& choices) {
  const CaseData& data = program.caseData;
  return choices.tributary >= 0 && choices.tributary <= data.Ntrib && choices.segment >= 1 &&
         choices.segment <= data.Nseg + 1 && choices.variable >= 1 && choices.variable <= MaxVariables &&
         (choices.method == VaryInflowConcs || choices.method == VaryFlows);
}

// The save area is the calibration's two 32-bit ln-factor vectors: the fields the
// method scales, of every tributary.
void SaveFields(const CaseData& data, CalibrationState& save, int method) {
  for (int t = 1; t <= data.Ntrib; ++t) {
    const Tributary& trib = data.tributaries[t];
    if (method == VaryInflowConcs) {
      save.lnFactors[t] = trib.inflowConc[TotalP].mean;
      save.startLnFactors[t] = trib.inflowConc[OrthoP].mean;
      save.lnFactors[t + NonPointSlot] = trib.nonPointConc[TotalP].mean;
      save.startLnFactors[t + NonPointSlot] = trib.nonPointConc[OrthoP].mean;
    } else {
      save.lnFactors[t] = trib.flow.mean;
      save.lnFactors[t + NonPointSlot] = trib.nonPointFlow.mean;
    }
  }
}

// Every scaled field of tributary t := scale x its saved value; CVs stay.
void ScaleFields(Tributary& trib, const CalibrationState& save, int t, int method, Real scale) {
  auto scaled = [scale](Real saved) { return ToReal(static_cast<double>(scale) * saved); };
  if (method == VaryInflowConcs) {
    trib.inflowConc[TotalP].mean = scaled(save.lnFactors[t]);
    trib.inflowConc[OrthoP].mean = scaled(save.startLnFactors[t]);
    trib.nonPointConc[TotalP].mean = scaled(save.lnFactors[t + NonPointSlot]);
    trib.nonPointConc[OrthoP].mean = scaled(save.startLnFactors[t + NonPointSlot]);
  } else {
    trib.flow.mean = scaled(save.lnFactors[t]);
    trib.nonPointFlow.mean = scaled(save.lnFactors[t + NonPointSlot]);
  }
}

void RestoreFields(Program& program, const ResponseChoices& choices, const CalibrationState& save) {
  CaseData& data = program.caseData;
  for (int t = FirstSelected(program, choices); t <= LastSelected(program, choices); ++t) {
    Tributary& trib = data.tributaries[t];
    if (choices.method == VaryInflowConcs) {
      trib.inflowConc[TotalP].mean = save.lnFactors[t];
      trib.inflowConc[OrthoP].mean = save.startLnFactors[t];
      trib.nonPointConc[TotalP].mean = save.lnFactors[t + NonPointSlot];
      trib.nonPointConc[OrthoP].mean = save.startLnFactors[t + NonPointSlot];
    } else {
      trib.flow.mean = save.lnFactors[t];
      trib.nonPointFlow.mean = save.lnFactors[t + NonPointSlot];
    }
  }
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

// One run row: Q and W over the selected tributaries' own flow and inflow fields
// (never the derived non-point ones), the prediction, its CV and the one-CV band.
void ListRunRow(Listing& listing, const ResponseChoices& choices, int run, Real scale) {
  const Program& program = listing.program();
  const CaseData& data = program.caseData;
  double q = 0;
  double w = 0;
  for (int t = FirstSelected(program, choices); t <= LastSelected(program, choices); ++t) {
    const Tributary& trib = data.tributaries[t];
    q += trib.flow.mean;
    w += static_cast<double>(trib.inflowConc[TotalP].mean) * trib.flow.mean;  // mg/m3 x hm3/yr = kg/yr
  }
  const Real Q = ToReal(q);
  const Real W = ToReal(w);
  const Real P = program.results.predicted[choices.segment][choices.variable];
  const double variance = program.results.predictedVariance[choices.segment][choices.variable];
  const Real CV = ToReal(SafeDivide(std::sqrt(variance), P));

  if (run == 0) {
    listing.PutText(0, "Base:", Align::Right);
  } else {
    listing.Put(0, scale);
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

// A rerun of the scaled case without checks, as the error analysis makes them: failed
// when errorFlag is set or the solution left no valid results.
bool RerunFailed(const Program& program) { return engine::StepFailed(program) || program.run.resultsValid == 0; }

// The base run and the ten scaled runs, each listed; false at the first failed run.
bool ListRuns(Program& program, Listing& listing, const ResponseChoices& choices, const CalibrationState& save) {
  CaseData& data = program.caseData;
  const Real low = *choices.low;
  const Real high = *choices.high;
  for (int run = 0; run <= Runs; ++run) {
    const Real scale = ResponseScale(low, high, run);
    for (int t = FirstSelected(program, choices); t <= LastSelected(program, choices); ++t) {
      ScaleFields(data.tributaries[t], save, t, choices.method, scale);
    }
    program.log.messagesOn = 0;
    engine::ApplyAvailabilityFactors(program);
    engine::SolveModel(program);
    if (RerunFailed(program)) return false;
    engine::RunErrorAnalysis(program);
    if (RerunFailed(program)) return false;
    listing.AddRows(1);
    ListRunRow(listing, choices, run, scale);
  }
  return true;
}

// The first chart of "plot response", or null.
sheets::Chart* ResponseChart(Program& program) {
  auto book = workbook::TemplateWorkbook(program);
  auto owner = book ? book->FindSheet(ChartSheetName) : nullptr;
  if (!owner || owner->Charts().empty()) return nullptr;
  return &owner->Charts().front();
}

// Every picture on the sheet gone; outside batch mode the chart's picture at A22 and,
// for the workbook destination, a blank in I43 that stretches the used range, which
// delivery copies, over the picture.
void PasteChart(Program& program, sheets::Worksheet& sheet, const listings::DrawPicture& draw) {
  sheet.DeletePictures();
  if (program.run.batchMode) return;
  if (sheets::Chart* chart = ResponseChart(program)) {
    if (draw) {
      listings::ChartPicture picture = draw(*chart);
      if (!picture.bytes.empty()) {
        sheet.AddPicture(sheet.Range("A22"), std::move(picture.bytes), picture.widthPoints, picture.heightPoints);
      }
    }
  } else {
    Message(program, workbook::MissingSheetMessage(ChartSheetName));
  }
  if (program.caseData.modelOptions[OutputDestinationOption] == workbook::ExcelWorkbook) {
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
  if (!number || !std::isfinite(*number)) return std::nullopt;
  if (std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*number);
}

bool LegalScaleRange(const ResponseChoices& choices) {
  return choices.low && choices.high && !(*choices.high < *choices.low);
}

float ResponseScale(float low, float high, int run) {
  if (run == 0) return 1.0f;
  const Real step = ToReal((static_cast<double>(high) - low) / 9);
  return ToReal(low + static_cast<double>(step) * (run - 1));
}

bool RunLoadResponse(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                     const StatusText& status) {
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

  CalibrationState& save = Calibration(program);
  SaveFields(program.caseData, save, choices.method);
  bool scaled = false;  // fields may differ from the save area until restored
  bool completed = false;
  try {
    std::optional<Listing> listing = Listing::Start(program, SheetName, "A3");
    if (listing) {
      ListHeader(*listing, choices);
      listing->SetRow(6);
      listing->NameRows("run row");
      listing->NameColumns({"Scale", "Flow", "P Load", "P Conc", "Predicted", "CV", "Lower Band", "Upper Band"});
      scaled = true;
      if (ListRuns(program, *listing, choices, save)) {
        RestoreFields(program, choices, save);
        scaled = false;
        workbook::ExcelLink& link = workbook::Link(program);
        if (link.EXCEL) link.EXCEL->Calculate();
        engine::RunModel(program);
        // The study's result is the final run's: a failed one is a failed study.
        if (program.log.errorFlag == 0 && program.run.resultsValid == 1) {
          PasteChart(program, listing->Sheet(), draw);
          completed = true;
        }
      }
    }
  } catch (const sheets::Error& error) {
    Message(program, error.what());
  }

  if (!completed) {
    if (scaled) {
      RestoreFields(program, choices, save);
      // The effective loads were built from scaled inputs: build them again, silently,
      // so that the case holds exactly what it held before the study.
      program.log.messagesOn = 0;
      engine::ApplyAvailabilityFactors(program);
      program.run.resultsValid = 0;
    }
    // A failed final run has left resultsValid 0 itself; a missing sheet ran nothing.
    program.log.errorFlag = 1;
  }
  Show(status, "Ready");
  return completed;
}

bool RunResponseStudy(Program& program, const ResponseChoices& choices, const listings::DrawPicture& draw,
                      const StatusText& status, StudyCaller caller) {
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
  if (RunLoadResponse(program, choices, drawing, status) && log.errorFlag == 0) {
    auto book = workbook::TemplateWorkbook(program);
    auto owner = book ? book->FindSheet(ChartSheetName) : nullptr;
    const int count = owner ? static_cast<int>(owner->Charts().size()) : 0;
    program.DebugBox(caller == StudyCaller::Window ? "frmresponse: N15: Creating CurrentWkChart of " + std::to_string(count)
                                                   : "frmresponse N25: chart Object Count=" + std::to_string(count));
    if (count > 0) {
      workbook::ExcelLink& link = workbook::Link(program);
      link.CurrentWkChart = &owner->Charts().front();
      if (draw && !drawn) draw(*link.CurrentWkChart);
      shown = true;
    } else if (program.run.batchMode) {
      // Outside batch mode the study has already said so.
      Message(program, workbook::MissingSheetMessage(ChartSheetName));
    }
  }
  log.showWarnings = savedShowWarnings;
  return shown;
}

}  // namespace studies
