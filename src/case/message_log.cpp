#include "case/message_log.h"

#include "case/host.h"

namespace casemodel {

void AddMessage(MessageLog& log, Host& host, int severity, const std::string& text) {
  if (!log.messagesOn) return;
  // The first message of a run replaces whatever an earlier run left.
  if (log.messageCount == 0) log.messageText.clear();
  if (severity < 0) return;
  ++log.messageCount;
  log.messageText += text;
  log.messageText += "\r\n";
  if (severity > 0 || (log.showWarnings && log.messageCount == 1)) {
    host.MessageBox(text, MessageIcon::None, "");
  }
  if (severity > 0) log.errorFlag = 1;
}

}  // namespace casemodel
