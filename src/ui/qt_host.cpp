#include "ui/qt_host.h"

namespace ui {
namespace {

Icon PromptIcon(casemodel::MessageIcon icon) {
  switch (icon) {
    case casemodel::MessageIcon::Information: return Icon::Information;
    case casemodel::MessageIcon::Exclamation: return Icon::Exclamation;
    case casemodel::MessageIcon::Critical: return Icon::Critical;
    case casemodel::MessageIcon::None: break;
  }
  return Icon::None;
}

}  // namespace

void QtHost::MessageBox(const std::string& text, casemodel::MessageIcon icon, const std::string& title) {
  prompts_.Message(text, Buttons::Ok, PromptIcon(icon), title);
}

void QtHost::ShowStatus(const std::string& text) {
  if (showStatus) showStatus(text);
}

void QtHost::ClearOutput() {
  if (clearOutput) clearOutput();
}

void QtHost::CheckOutputDest() {
  if (checkOutputDest) checkOutputDest();
}

void QtHost::ShowErrorMessages() {
  if (showErrorMessages) showErrorMessages();
}

void QtHost::FormUpdate() {
  if (formUpdate) formUpdate();
}

void QtHost::ShowVersion(const std::string& version) {
  if (showVersion) showVersion(version);
}

void QtHost::ShowTextWindow(const casemodel::TextWindowPage& page) {
  if (showTextWindow) showTextWindow(page);
}

bool QtHost::OpenInTextEditor(const std::string& path) {
  return openInTextEditor ? openInTextEditor(path) : launcher_.OpenInDesktopEditor(path);
}

void QtHost::ShowWorkbookWindow() {
  if (showWorkbookWindow) showWorkbookWindow();
}

void QtHost::OutputWorkbookChanged() {
  if (outputWorkbookChanged) outputWorkbookChanged();
}

}  // namespace ui
