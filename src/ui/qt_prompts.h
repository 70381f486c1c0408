#pragma once
// The Prompts of the running program: real message boxes, input boxes, file dialogs
// and modal windows. The only place that shows a dialog with exec().
//
// Every dialog is modal to the program's windows (the window it belongs to and all
// that share its owner), not to the whole application: the help window has no owner, so
// help opened from a dialog can be read, followed and closed while the dialog waits.

#include <string>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "ui/prompts.h"

namespace ui {

// "Desc|pattern|Desc|pattern|" pairs as Qt's name filters, "Desc (pattern)"; a
// description that already ends with its pattern in parentheses stays as it is.
// Patterns separated by ";" become Qt's space-separated list.
QStringList QtFileFilters(const std::string& filter);

class QtPrompts final : public Prompts {
 public:
  // parent: the window the dialogs belong to; may be set later.
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  Answer Message(const std::string& text, Buttons buttons, Icon icon, const std::string& title) override;
  std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
  std::optional<std::string> OpenFile(const FileDialog& dialog) override;
  std::optional<std::string> SaveFile(const FileDialog& dialog) override;
  int RunModal(QDialog& dialog) override;

 private:
  // The window a new dialog belongs to: the innermost modal window, else the parent.
  QWidget* Owner() const;
  // Makes dialog modal to its owner's windows and runs it.
  int Exec(QDialog& dialog) const;
  std::optional<std::string> RunFileDialog(const FileDialog& dialog, bool save);
  QPointer<QWidget> parent_;
};

}  // namespace ui
