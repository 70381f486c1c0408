#pragma once
// The Host of the running program: message boxes through the Prompts, the text editor
// through the launcher, everything else through the main window.

#include <string>

#include "case/host.h"
#include "ui/launcher.h"
#include "ui/prompts.h"

namespace ui {

// What the host asks of the main window, which implements it. A call the window does
// not take does nothing.
class HostWindow {
 public:
  virtual void ShowStatus(const std::string& /*text*/) {}
  virtual void ClearOutput() {}
  virtual void CheckOutputDest() {}
  virtual void ShowErrorMessages() {}
  virtual void FormUpdate() {}
  virtual void ShowVersion(const std::string& /*version*/) {}
  virtual void ShowTextWindow(const casemodel::TextWindowPage& /*page*/) {}
  virtual void ShowWorkbookWindow() {}
  virtual void OutputWorkbookChanged() {}

 protected:
  ~HostWindow() = default;
};

class QtHost final : public casemodel::Host {
 public:
  QtHost(Prompts& prompts, Launcher& launcher) : prompts_(prompts), launcher_(launcher) {}

  // Until a window is set, or once it is reset to null, only the message boxes and the
  // text editor are shown.
  void SetWindow(HostWindow* window) { window_ = window; }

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
  HostWindow* window_ = nullptr;
};

}  // namespace ui
