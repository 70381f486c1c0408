#pragma once
// The one object that holds the program-wide records: main creates it and passes it
// by reference, so every test builds its own.

#include "case/case_data.h"
#include "case/dictionary.h"
#include "case/host.h"
#include "case/labels.h"
#include "case/message_log.h"
#include "case/results.h"
#include "case/run_state.h"
#include "case/solve_reuse.h"

#include <memory>

namespace workbook {
struct ExcelLink;
}
namespace studies {
struct CalibrationState;
}

namespace casemodel {

inline constexpr const char* ProgramVersion = "6.20 (03/06/2014)";

struct Program {
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  CaseData caseData;
  ModelDictionary dictionary;
  LabelTables labels;
  RunState run;
  MessageLog log;
  ModelResults results;
  // The engine's records of its last eliminations and diagnostics, for reruns.
  SolveReuse solveReuse;
  Host* host = &nullHost;
  // The workbook link (workbook/link.h): made by the first LoadExcel, kept for the run.
  std::shared_ptr<workbook::ExcelLink> link;
  // The calibration state (studies/calibration_state.h): made on first use, kept for the run.
  std::shared_ptr<studies::CalibrationState> calibration;

  void AddMessage(int severity, const std::string& text) { casemodel::AddMessage(log, *host, severity, text); }
  // The trace boxes of the debug mode; nothing outside it.
  void DebugBox(const std::string& text) {
    if (run.debugMode) host->MessageBox(text, MessageIcon::None, "");
  }

 private:
  NullHost nullHost;
};

}  // namespace casemodel
