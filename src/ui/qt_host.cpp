/*
 * Carries out the case model's host requests in the running program. Message boxes go through the
 * Prompts, always with a single Ok button, and opening a text file goes through the launcher.
 * Every other request is passed to the main window when one is set, and is dropped while none is.
 */
#include "ui/qt_host.h"

namespace ui {
namespace {

// Any icon other than the three listed, None included, shows no icon.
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
  // A box with only Ok always answers Ok, so the answer is not kept.
  prompts_.Message(text, Buttons::Ok, PromptIcon(icon), title);
}

void QtHost::ShowStatus(const std::string& text) {
  if (window_) window_->ShowStatus(text);
}

void QtHost::ClearOutput() {
  if (window_) window_->ClearOutput();
}

void QtHost::CheckOutputDest() {
  if (window_) window_->CheckOutputDest();
}

void QtHost::ShowErrorMessages() {
  if (window_) window_->ShowErrorMessages();
}

void QtHost::FormUpdate() {
  if (window_) window_->FormUpdate();
}

void QtHost::ShowVersion(const std::string& version) {
  if (window_) window_->ShowVersion(version);
}

void QtHost::ShowTextWindow(const casemodel::TextWindowPage& page) {
  if (window_) window_->ShowTextWindow(page);
}

bool QtHost::OpenInTextEditor(const std::string& path) { return launcher_.OpenInDesktopEditor(path); }

void QtHost::ShowWorkbookWindow() {
  if (window_) window_->ShowWorkbookWindow();
}

void QtHost::OutputWorkbookChanged() {
  if (window_) window_->OutputWorkbookChanged();
}

}  // namespace ui
