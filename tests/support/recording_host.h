#pragma once
// A host that records what the case and engine code asked of the window layer.

#include <functional>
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
  void FormUpdate() override {
    events.push_back("form update");
    if (onFormUpdate) onFormUpdate();
  }
  void ShowVersion(const std::string& version) override { events.push_back("version: " + version); }
  void ShowTextWindow(const casemodel::TextWindowPage& page) override {
    events.push_back("text window: " + page.caption);
    texts.push_back(page.text);
    textTopics.push_back(page.helpTopic);
  }
  bool OpenInTextEditor(const std::string& path) override {
    events.push_back("text editor: " + path);
    return editorStarts;
  }
  void ShowWorkbookWindow() override { events.push_back("workbook window"); }

  std::vector<std::string> texts;      // what the text window was given
  std::vector<int> textTopics;         // and the help topic it was given with each
  std::function<void()> onFormUpdate;  // what the main window's refresh would do
  bool editorStarts = true;            // what OpenInTextEditor answers

  void Clear() {
    events.clear();
    boxes.clear();
    texts.clear();
    textTopics.clear();
  }
};

}  // namespace testsupport
