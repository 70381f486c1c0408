/*
 * Logs each message box twice: as a tagged entry among all calls, and as bare text in boxes.
 */
#include "recording_host.h"

namespace testsupport {

void RecordingHost::MessageBox(const std::string& text, casemodel::MessageIcon icon, const std::string& title) {
  std::string entry = "box: " + text;
  // Any other icon adds no tag to the entry.
  if (icon == casemodel::MessageIcon::Critical) entry += " [critical]";
  if (icon == casemodel::MessageIcon::Exclamation) entry += " [exclamation]";
  if (!title.empty()) entry += " [" + title + "]";
  events.push_back(entry);
  boxes.push_back(text);
}

}  // namespace testsupport
