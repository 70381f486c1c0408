#pragma once
// The records a model run reads and writes, as one value: the case, the vocabulary,
// the results, the message log and whether the results are valid. A copy can be run
// on another thread while the program keeps its own; nothing here reaches a window.

#include <string>

#include "case/case_data.h"
#include "case/dictionary.h"
#include "case/labels.h"
#include "case/message_log.h"
#include "case/results.h"
#include "case/solve_reuse.h"

namespace casemodel {

struct EngineState {
  EngineState() = default;
  EngineState(const EngineState&) = default;
  EngineState& operator=(const EngineState&) = default;
  EngineState(EngineState&&) = default;
  EngineState& operator=(EngineState&&) = default;
  virtual ~EngineState() = default;

  CaseData caseData;
  ModelDictionary dictionary;
  LabelTables labels;
  MessageLog log;
  ModelResults results;
  Int resultsValid = 0;  // 1 only between a complete run and the next change
  bool HasValidResults() const { return resultsValid != 0; }
  // The engine's records of its last eliminations and diagnostics, for reruns. They
  // only spare work whose result they would repeat bit for bit, so SameBits leaves
  // them out.
  SolveReuse solveReuse;

  // Logs one message (see casemodel::AddMessage); a message that asks for a box goes
  // to ShowBox.
  void AddMessage(int severity, const std::string& text) {
    if (LogMessage(log, severity, text)) ShowBox(text);
  }

 protected:
  // A bare state shows no box; the program shows it, a study's copy records it.
  virtual void ShowBox(const std::string& /*text*/) {}
};

// Bit for bit the same records: every real compared by its bits, so that 0 and -0
// differ and a NaN equals itself.
bool SameBits(const EngineState& a, const EngineState& b);

}  // namespace casemodel
