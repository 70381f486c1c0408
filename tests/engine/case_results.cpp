// case_results: reads a case file, or an input worksheet (".xlsx") as Read > Spreadsheet
// reads it, runs the model with the tests' model dictionary, and prints the predictions,
// their CVs, the observed values, the segment outflows and the message log as CSV on
// standard output.
// Exit status: 0 after a successful run, 1 after a failed run, 2 when the file
// cannot be read; standard error then says "cannot read PATH" and, on the lines after,
// the cause that the program's box shows.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "case/case_file.h"
#include "case/helpers.h"
#include "case/labels.h"
#include "case/program.h"
#include "case/reset.h"
#include "engine/run_driver.h"
#include "test_dictionary.h"
#include "workbook/input_worksheet.h"

using namespace casemodel;

namespace {

// The CV shown with a prediction: sd / value, 0 where the value is not above 0.
double PredictedCv(double value, double variance) { return value > 0 ? std::sqrt(variance) / value : 0.0; }

void PrintResults(const Program& program) {
  const CaseData& data = program.caseData;
  const ModelResults& results = program.results;
  std::printf("segment,variable,predicted,predicted_cv,observed,observed_cv\n");
  for (int s = 1; s <= data.Nseg + 1; ++s) {
    const Segment& segment = data.segments[s];
    for (int v = 1; v <= program.dictionary.Nvars; ++v) {
      const double predicted = results.predicted[s][v];
      std::printf("%d,%d,%.9g,%.9g,%.9g,%.9g\n", s, v, predicted,
                  PredictedCv(predicted, results.predictedVariance[s][v]),
                  static_cast<double>(segment.observed[v].mean), static_cast<double>(segment.observed[v].cv));
    }
  }
  for (int s = 1; s <= data.Nseg; ++s) std::printf("outflow,%d,%.9g\n", s, static_cast<double>(results.outflow[s]));
  // The log holds each message followed by CR LF.
  const std::string& text = program.log.messageText;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::printf("message,%s\n", text.substr(start, end - start).c_str());
    start = end + 2;
  }
}

// Keeps the lines after the first of each box, where the readers name a cause; shows
// nothing.
class CauseHost final : public Host {
 public:
  void MessageBox(const std::string& text, MessageIcon, const std::string&) override {
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) AddLines(text.substr(end + 1));
  }
  void ShowStatus(const std::string&) override {}
  void ClearOutput() override {}
  void CheckOutputDest() override {}
  void ShowErrorMessages() override {}

  // Each line of text, a CR, an LF or both ending it.
  void AddLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) cause += text.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  std::string cause;
};

bool IsWorksheet(const std::string& path) {
  const std::string extension = ".xlsx";
  return path.size() > extension.size() && EqualsNoCase(path.substr(path.size() - extension.size()), extension);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: case_results CASE.lvc|WORKSHEET.xlsx\n");
    return 2;
  }
  auto program = std::make_unique<Program>();
  Output_Init(program->labels, program->log);
  testsupport::LoadTestDictionary(program->dictionary);
  ResetCase(*program);

  const std::string path = argv[1];
  Host* const quiet = program->host;
  CauseHost reading;
  program->host = &reading;
  if (IsWorksheet(path)) {
    // A workbook that cannot be opened leaves the flag alone: the read failed all the same.
    std::string cause;
    if (!workbook::ReadInputWorkbook(*program, path, cause)) {
      program->log.errorFlag = 1;
      reading.AddLines(cause);
    }
  } else {
    readlvc(*program, path);
  }
  program->host = quiet;
  if (program->log.errorFlag > 0) {
    std::fprintf(stderr, "case_results: cannot read %s\n%s", argv[1], reading.cause.c_str());
    return 2;
  }
  engine::RunModel(*program);
  const bool ok = program->log.errorFlag == 0 && program->resultsValid == 1;
  PrintResults(*program);
  return ok ? 0 : 1;
}
