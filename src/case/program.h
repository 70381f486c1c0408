#pragma once
// The one object that holds the program-wide records: main creates it and passes it
// by reference, so every test builds its own. The records a run reads and writes are
// its engine state, a base, so that they keep their names here and every function of
// the engine takes the program as it takes a copy of that state.

#include "case/engine_state.h"
#include "case/host.h"
#include "case/run_state.h"

#include <memory>

namespace workbook {
struct ExcelLink;
}
namespace studies {
struct CalibrationState;
}

namespace casemodel {

inline constexpr const char* ProgramVersion = "6.20 (03/06/2014)";

struct Program : EngineState {
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The engine state alone, as a study's copy starts from it or is put back.
  EngineState& engine() { return *this; }
  const EngineState& engine() const { return *this; }

  RunState run;
  Host* host = &nullHost;
  // The workbook link (workbook/link.h): made by the first LoadExcel, kept for the run.
  std::shared_ptr<workbook::ExcelLink> link;
  // The calibration state (studies/calibration_state.h): made on first use, kept for the run.
  std::shared_ptr<studies::CalibrationState> calibration;

  // The trace boxes of the debug mode; nothing outside it.
  void DebugBox(const std::string& text) {
    if (run.InDebugMode()) host->MessageBox(text, MessageIcon::None, "");
  }

 protected:
  void ShowBox(const std::string& text) override { host->MessageBox(text, MessageIcon::None, ""); }

 private:
  NullHost nullHost;
};

}  // namespace casemodel
