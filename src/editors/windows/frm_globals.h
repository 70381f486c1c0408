#pragma once
// frmGlobals, "Edit Inputs Applying to All Segments": averaging period, precipitation,
// evaporation, storage increase, the five atmospheric loads, the title and the notes.
// The edit backup is written at opening; Undo and Cancel restore it.

#include <array>
#include <functional>

#include "editors/globals.h"
#include "editors/windows/editor_frame.h"

class QLineEdit;
class QPlainTextEdit;

namespace editors {

class frmGlobals final : public EditorFrame {
  Q_OBJECT

 public:
  // Loads at once: definitions set, the edit backup written, the case shown, and the
  // averaging period remembered for the question at OK.
  frmGlobals(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
             QWidget* parent = nullptr);

 protected:
  void commandClicked(const QString& caption) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // The opening size: wide enough for the title and the longest note line, high enough
  // for the ten note lines, within the screen's free area.
  void FitToTexts();
  // Moves the window, frame included, into the free area of its screen.
  void KeepOnScreen();
  void ShowBoxes(const BoxTexts& texts);
  BoxTexts Boxes() const;
  // The OK and Cancel question of a changed period; true for OK.
  bool ConfirmPeriodChange();

  std::array<QLineEdit*, GlobalTitleBox + 1> boxes_{};  // 0..16 numbers, 17 the title
  QPlainTextEdit* notes_ = nullptr;                     // box 18
  casemodel::Real periodAtLoad_ = 0;
};

}  // namespace editors
