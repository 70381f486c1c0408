#pragma once
// The Host of the running program: message boxes through the Prompts, everything else
// through the callbacks the application sets. A callback left empty does nothing.

#include <functional>
#include <string>

#include "case/host.h"
#include "ui/launcher.h"
#include "ui/prompts.h"

namespace ui {

class QtHost final : public casemodel::Host {
 public:
  QtHost(Prompts& prompts, Launcher& launcher) : prompts_(prompts), launcher_(launcher) {}

  std::function<void(const std::string& text)> showStatus;
  std::function<void()> clearOutput;
  std::function<void()> checkOutputDest;
  std::function<void()> showErrorMessages;
  std::function<void()> formUpdate;
  std::function<void(const std::string& version)> showVersion;
  std::function<void(const casemodel::TextWindowPage& page)> showTextWindow;
  // Without it the desktop's editor is asked through the launcher.
  std::function<bool(const std::string& path)> openInTextEditor;
  std::function<void()> showWorkbookWindow;
  std::function<void()> outputWorkbookChanged;

  void MessageBox(const std::string& text, casemodel::MessageIcon icon, const std::string& title) override;
  void ShowStatus(const std::string& text) override;
  void ClearOutput() override;
  void CheckOutputDest() override;
  void ShowErrorMessages() override;
  void FormUpdate() override;
  void ShowVersion(const std::string& version) override;
  void ShowTextWindow(const casemodel::TextWindowPage& page) override;
  bool OpenInTextEditor(const std::string& path) override;
  void ShowWorkbookWindow() override;
  void OutputWorkbookChanged() override;

 private:
  Prompts& prompts_;
  Launcher& launcher_;
};

}  // namespace ui
