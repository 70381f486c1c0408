// case_study: reads a case file, runs the model with the tests' model dictionary, then
// runs a calibration as the calibration window's Run and List do, or the sensitivity
// analysis as Run > Sensitivity Analysis does, over the installed template, and prints
// the message boxes, the progress listing, the fitted factors and the listing as text.
//   case_study CASE.lvc calibrate VARIABLES MODE [SEGMENTS]
//   case_study CASE.lvc sensitivity
//   case_study CASE.lvc response TRIB SEGMENT VARIABLE METHOD LOW HIGH
//   case_study CASE.lvc metamodels [cells]
// VARIABLES and SEGMENTS are lists of numbers separated by commas (variables 1..4:
// conservative substance, total P, total N, chlorophyll-a; segments default to all);
// MODE is global, groups or segments. response runs the load-response window's Run and
// prints "Load Response" (TRIB 0 for all, SEGMENT up to Nseg + 1 for the whole water
// body, METHOD 0 concentrations or 1 flows, LOW and HIGH numbers with "." as the decimal
// point, anything else no number); metamodels runs the batch, answered Yes, with the
// window's opening choices and prints "MetaModels", or with cells every cell of
// "MetaModels" and of the last study's "Load Response", numbers to the last bit, and
// the message boxes and the log. LIMNOVA_THREADS sets the batch's threads.
// A response study that ends on a failed run, or on a row the listing cannot show,
// prints its box and the rows written before it; a sensitivity analysis whose grid
// point fails prints its box alone.
// Exit status: 0 after a completed study, 1 after a failed run or study, 2 when the
// arguments are wrong or the file cannot be read, 4 when a listing could not be built
// (as case_listing: a value no cell can hold, a template without what it needs).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "case/case_file.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "recording_host.h"
#include "sheets/address.h"
#include "sheets/text_export.h"
#include "studies/calibration.h"
#include "studies/calibration_listing.h"
#include "studies/calibration_state.h"
#include "studies/load_response.h"
#include "studies/metamodels.h"
#include "studies/sensitivity.h"
#include "test_dictionary.h"
#include "workbook/link.h"

using namespace casemodel;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: case_study CASE.lvc calibrate VARIABLES global|groups|segments [SEGMENTS]\n"
               "       case_study CASE.lvc sensitivity\n"
               "       case_study CASE.lvc response TRIB SEGMENT VARIABLE METHOD LOW HIGH\n"
               "       case_study CASE.lvc metamodels [cells]\n");
  return 2;
}

// "1,3" -> {1, 3}; false on anything that is not a list of whole numbers.
bool ParseList(const std::string& text, std::vector<int>& out) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0') return false;
    out.push_back(static_cast<int>(value));
  }
  return !out.empty();
}

// The window offers a variable only while it is modelled and observed somewhere.
bool Offered(const Program& program, int v) {
  const CaseData& data = program.caseData;
  if (data.modelOptions[v] <= 0) return false;
  for (int s = 1; s <= data.Nseg; ++s) {
    if (data.segments[s].observed[v].mean > 0) return true;
  }
  return false;
}

void PrintBoxes(testsupport::RecordingHost& host) {
  for (const std::string& text : host.boxes) std::printf("message box: %s\n", text.c_str());
  host.boxes.clear();
}

std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

void PrintListing(Program& program) {
  std::printf("%s", sheets::FormattedText(*workbook::Link(program).currentSheet).c_str());
}

int RunCalibration(Program& program, testsupport::RecordingHost& host, int argc, char** argv) {
  if (argc < 5 || argc > 6) return Usage();
  const CaseData& data = program.caseData;
  studies::CalibrationChoices choices;
  std::vector<int> variables;
  if (!ParseList(argv[3], variables)) return Usage();
  for (int v : variables) {
    if (v < 1 || v > 4 || !Offered(program, v)) {
      std::fprintf(stderr, "case_study: variable %d is not offered for calibration in this case\n", v);
      return 2;
    }
    choices.variables[v] = true;
  }
  const std::string mode = argv[4];
  if (mode != "global" && mode != "groups" && mode != "segments") return Usage();
  if (argc == 6) {
    std::vector<int> segments;
    if (mode == "global" || !ParseList(argv[5], segments)) return Usage();
    for (int s : segments) {
      if (s < 1 || s > data.Nseg) {
        std::fprintf(stderr, "case_study: no segment %d\n", s);
        return 2;
      }
      choices.segments[s] = true;
    }
  } else {
    for (int s = 1; s <= data.Nseg; ++s) choices.segments[s] = true;
  }

  if (mode == "global") {
    studies::Calibrate(program, choices);
  } else {
    studies::CalibrateSegments(program, choices, mode == "groups" ? 1 : 0);
  }
  PrintBoxes(host);
  std::printf("%s", WithoutCarriageReturns(studies::Calibration(program).progressText).c_str());
  for (int v = 1; v <= 4; ++v) {
    if (!choices.variables[v]) continue;
    std::printf("coefficient,%d,%.7g\n", v, static_cast<double>(data.coefficients[v].mean));
    for (int s = 1; s <= data.Nseg; ++s) {
      std::printf("factor,%d,%d,%.7g\n", s, v, static_cast<double>(data.segments[s].calibrationFactors[v].mean));
    }
  }
  // The window lists only after a Run that left valid results.
  if (program.resultsValid != 1) return 1;
  if (studies::ListCalibrations(program)) PrintListing(program);
  return 0;
}

int RunSensitivityStudy(Program& program, testsupport::RecordingHost& host, int argc) {
  if (argc != 3) return Usage();
  const bool started = studies::RunSensitivity(program);
  PrintBoxes(host);
  // The menu command delivers the sheet only when the study left no error.
  if (!started || program.log.errorFlag > 0 || program.resultsValid <= 0) return 1;
  PrintListing(program);
  return 0;
}

// A whole number, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return std::nullopt;
  return static_cast<int>(value);
}

// A scale box's text: a number with "." as the decimal point, or nothing.
std::optional<float> ScaleText(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return std::nullopt;
  return studies::ScaleValue(value);
}

int RunResponse(Program& program, testsupport::RecordingHost& host, int argc, char** argv) {
  if (argc != 9) return Usage();
  const CaseData& data = program.caseData;
  const auto tributary = WholeNumber(argv[3]);
  const auto segment = WholeNumber(argv[4]);
  const auto variable = WholeNumber(argv[5]);
  const auto method = WholeNumber(argv[6]);
  if (!tributary || *tributary < 0 || *tributary > data.Ntrib || !segment || *segment < 1 || *segment > data.Nseg + 1 ||
      !variable || *variable < 1 || *variable > program.dictionary.Nvars || !method ||
      (*method != studies::VaryInflowConcs && *method != studies::VaryFlows)) {
    return Usage();
  }
  studies::ResponseChoices choices;
  choices.tributary = *tributary;
  choices.segment = *segment;
  choices.variable = *variable;
  choices.method = *method;
  choices.low = ScaleText(argv[7]);
  choices.high = ScaleText(argv[8]);
  studies::StudyFailure failure;
  const bool shown =
      studies::RunResponseStudy(program, choices, {}, {}, studies::StudyCaller::Window, nullptr, &failure);
  PrintBoxes(host);
  // A study that ended on a failed run keeps the rows written before it.
  if (!shown && failure.verdict.empty()) return 1;
  std::printf("%s", sheets::FormattedText(*workbook::TemplateWorkbook(program)->Sheet("Load Response")).c_str());
  return shown ? 0 : 1;
}

// Every cell with a value: its address and its number as hexadecimal floating point, or
// its text, and its number format.
void PrintCells(sheets::Worksheet& sheet) {
  std::printf("sheet %s\n", sheet.Name().c_str());
  for (const auto& [at, cell] : sheet.CellMap()) {
    if (cell.value.index() == 0) continue;
    std::printf("%s", sheets::CellAddress(at).c_str());
    if (const double* number = std::get_if<double>(&cell.value)) {
      std::printf(" %a", *number);
    } else {
      std::printf(" '%s'", std::get<std::string>(cell.value).c_str());
    }
    std::printf(" %s\n", cell.format.numberFormat.c_str());
  }
}

int RunMetamodelBatch(Program& program, testsupport::RecordingHost& host, int argc, char** argv) {
  const bool cells = argc == 4 && std::string(argv[3]) == "cells";
  if (argc != 3 && !cells) return Usage();
  studies::ResponseChoices choices;
  choices.segment = program.caseData.Nseg + 1;
  choices.low = 0.2f;
  choices.high = 2.0f;
  const auto study = [&program](const studies::ResponseChoices& run, studies::ComputedStudy* computed,
                                studies::StudyFailure& failure) {
    return studies::RunResponseStudy(program, run, {}, {}, studies::StudyCaller::Metamodels, computed, &failure);
  };
  const auto outcome = studies::RunMetamodels(
      program, choices, [] { return true; }, study);
  PrintBoxes(host);
  auto output = workbook::OutputWorkbook(program);
  auto sheet = output ? output->FindSheet(studies::MetaModelsSheet) : nullptr;
  if (cells) {
    if (sheet) PrintCells(*sheet);
    PrintCells(*workbook::TemplateWorkbook(program)->Sheet("Load Response"));
    std::printf("log\n%s", WithoutCarriageReturns(program.log.messageText).c_str());
    std::printf("resultsValid %d errorFlag %d\n", program.resultsValid, program.log.errorFlag);
  }
  if (outcome.blocksCollected == 0 || !sheet) return 1;
  if (!cells) std::printf("%s", sheets::FormattedText(*sheet).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string study = argv[2];
  if (study != "calibrate" && study != "sensitivity" && study != "response" && study != "metamodels") return Usage();

  auto program = std::make_unique<Program>();
  testsupport::RecordingHost host;
  program->host = &host;
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);

  readlvc(*program, argv[1]);
  if (program->log.errorFlag > 0) {
    std::fprintf(stderr, "case_study: cannot read %s\n", argv[1]);
    return 2;
  }
  program->run.caseFile = argv[1];
  program->run.rootDirectory = std::string(LIMNOVA_PROGRAM_DIR) + "/";
  workbook::CreateExcel(*program);
  workbook::LoadExcel(*program);
  if (program->log.errorFlag > 0) {
    std::fprintf(stderr, "case_study: cannot open the template of %s\n", LIMNOVA_PROGRAM_DIR);
    return 2;
  }

  // The study commands need a valid run first.
  engine::RunModel(*program);
  if (program->log.errorFlag > 0 || program->resultsValid != 1) {
    PrintBoxes(host);
    std::printf("%s", WithoutCarriageReturns(program->log.messageText).c_str());
    return 1;
  }
  host.boxes.clear();
  try {
    if (study == "response") return RunResponse(*program, host, argc, argv);
    if (study == "metamodels") return RunMetamodelBatch(*program, host, argc, argv);
    return study == "calibrate" ? RunCalibration(*program, host, argc, argv)
                                : RunSensitivityStudy(*program, host, argc);
  } catch (const std::exception& error) {
    // The program's own callers report a listing that fails as "Listing Not Completed".
    PrintBoxes(host);
    std::fflush(stdout);
    std::fprintf(stderr, "case_study: %s: Listing Not Completed: %s\n", study.c_str(), error.what());
    return 4;
  }
}
