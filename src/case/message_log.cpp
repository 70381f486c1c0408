/*
 * Appends run messages to a MessageLog and decides which ones also get a message box; AddMessage
 * passes that decision to the host's box. LogShownFailure records a failure the caller has already
 * shown, whether or not collection is on.
 */
#include "case/message_log.h"

#include "case/host.h"

namespace casemodel {

bool LogMessage(MessageLog& log, int severity, const std::string& text) {
  if (!log.Collecting()) {
    // Only the first fatal message is kept while collection is off; warnings are not kept.
    if (severity > 0 && log.droppedCause.empty()) log.droppedCause = text;
    return false;
  }
  // The first message of a run replaces whatever an earlier run left.
  if (log.messageCount == 0) log.messageText.clear();
  // An ignored first message still clears the earlier run's text.
  if (severity < 0) return false;
  ++log.messageCount;
  log.messageText += text;
  log.messageText += "\r\n";
  const bool box = severity > 0 || (log.ShowsWarnings() && log.messageCount == 1);
  if (severity > 0) log.errorFlag = 1;
  return box;
}

void LogShownFailure(MessageLog& log, const std::string& text) {
  if (log.messageCount == 0) log.messageText.clear();
  ++log.messageCount;
  for (char c : text) {
    if (c == '\n') log.messageText += '\r';
    log.messageText += c;
  }
  log.messageText += "\r\n";
}

void AddMessage(MessageLog& log, Host& host, int severity, const std::string& text) {
  if (LogMessage(log, severity, text)) host.MessageBox(text, MessageIcon::None, "");
}

}  // namespace casemodel
