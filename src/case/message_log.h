#pragma once
// The collector of the errors and warnings that the model checks and solvers report.

#include <string>

#include "case/limits.h"

namespace casemodel {

class Host;

struct MessageLog {
  std::string messageText;  // every message of the current run, each followed by CR LF
  Int messageCount = 0;
  Int messagesOn = 0;    // messages are collected only while set
  Int showWarnings = 0;  // the user's choice to see warnings as they are logged
  Int errorFlag = 0;     // above 0 after a fatal error
  Int stepFailed = 0;    // a solution step ended early; set also while collection is off
  // The first fatal message that collection dropped since the last solution began: what
  // a silent rerun that failed leaves of its cause.
  std::string droppedCause;
  // Why the last error analysis stopped, named by the analysis; its caller logs it.
  std::string analysisFailure;

  // The flags as the program tests them; each is written 0 or 1 only.
  bool Collecting() const { return messagesOn != 0; }
  bool ShowsWarnings() const { return showWarnings != 0; }
  bool ErrorRaised() const { return errorFlag > 0; }
  bool StepEndedEarly() const { return stepFailed != 0; }
};

// Logs one message: severity above 0 fatal, 0 a warning, below 0 ignored. True when
// the message is also to be shown in a message box: a fatal one, and the first message
// of a run while warnings are shown.
bool LogMessage(MessageLog& log, int severity, const std::string& text);
// LogMessage, with the box shown by host.
void AddMessage(MessageLog& log, Host& host, int severity, const std::string& text);
// Adds a failure that its caller has shown in a box of its own, also while collection
// is off: a study's reruns log nothing, and without it the log would not say why the
// study failed. One message of the log, each of its lines ended by CR LF; no box, and
// errorFlag is the caller's.
void LogShownFailure(MessageLog& log, const std::string& text);

}  // namespace casemodel
