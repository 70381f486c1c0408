#pragma once
// What the case and engine code need from the program around them: message boxes,
// the status line and the output workbook. The window layer implements it; tests
// record what was asked. Nothing here knows about a window toolkit.

#include <string>

namespace casemodel {

enum class MessageIcon { None, Information, Exclamation, Critical };

// What the text window is given: the text under its caption, and the help topic its
// Help button and F1 open.
struct TextWindowPage {
  std::string caption;
  int helpTopic = 0;
  std::string text;
};

class Host {
 public:
  virtual ~Host() = default;
  // An OK-only message box; returns once the user has closed it.
  virtual void MessageBox(const std::string& text, MessageIcon icon, const std::string& title) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Empties the output workbook (the case it listed is gone).
  virtual void ClearOutput() = 0;
  // Brings the output-destination controls in line with the case's option.
  virtual void CheckOutputDest() = 0;
  // Shows the message log in the text window.
  virtual void ShowErrorMessages() = 0;

  // What the workbook link and the listing delivery need; a host without windows
  // ignores them.
  // The main window's refresh after a change of the case, the results or the output.
  virtual void FormUpdate() {}
  // The spreadsheet version label of the main window.
  virtual void ShowVersion(const std::string& /*version*/) {}
  // Shows the page in the modal text window; returns when it is closed.
  virtual void ShowTextWindow(const TextWindowPage& /*page*/) {}
  // Opens a text file in the desktop's text editor without waiting for it; false when
  // no editor could be started.
  virtual bool OpenInTextEditor(const std::string& /*path*/) { return false; }
  // Shows and raises the workbook window over the output workbook.
  virtual void ShowWorkbookWindow() {}
  // The output workbook was rebuilt, emptied, renamed, closed or given a listing: a
  // workbook window that is open shows it as it is now (neither shown nor raised).
  virtual void OutputWorkbookChanged() {}
};

// A host that shows nothing: for a program run without a window.
class NullHost final : public Host {
 public:
  void MessageBox(const std::string&, MessageIcon, const std::string&) override {}
  void ShowStatus(const std::string&) override {}
  void ClearOutput() override {}
  void CheckOutputDest() override {}
  void ShowErrorMessages() override {}
};

}  // namespace casemodel
