#pragma once
// A host that records what the case and engine code asked of the window layer.

#include <string>
#include <vector>

#include "case/host.h"

namespace testsupport {

class RecordingHost final : public casemodel::Host {
 public:
  // One entry per call: "box: <text>", "status: <text>", "clear output", ...
  std::vector<std::string> events;
  std::vector<std::string> boxes;  // the texts of the message boxes alone

  void MessageBox(const std::string& text, casemodel::MessageIcon icon, const std::string& title) override;
  void ShowStatus(const std::string& text) override { events.push_back("status: " + text); }
  void ClearOutput() override { events.push_back("clear output"); }
  void CheckOutputDest() override { events.push_back("check output destination"); }
  void ShowErrorMessages() override { events.push_back("show error messages"); }

  void Clear() {
    events.clear();
    boxes.clear();
  }
};

}  // namespace testsupport
