#pragma once
// frmTribs, "Edit Tributary Data": the tributaries one at a time, their monitored
// inputs on one tab page and their land-use drainage areas on the other.

#include <array>
#include <functional>

#include "editors/tributaries.h"
#include "editors/windows/editor_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace editors {

class frmTribs : public EditorFrame {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and tributary 1 shown.
  frmTribs(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
           QWidget* parent = nullptr);

  const TributaryEditor& Editor() const { return editor_; }

 protected:
  void commandClicked(const QString& caption) override;

 private:
  void BuildControls();
  QWidget* AddPage(const QString& title);
  void ReadScreen();
  void WriteScreen();
  void recordActivated(int entry);

  TributaryEditor editor_;
  std::array<QLineEdit*, TributaryBoxCount> txtText_{};
  std::array<QLabel*, casemodel::LandUseCount> landUseCaptions_{};  // lblLabel(12..19)
  QComboBox* combo1_ = nullptr;
  QComboBox* cmbTribSeg_ = nullptr;
  QComboBox* cmbTribType_ = nullptr;
  QLabel* lblCount_ = nullptr;
  QTabWidget* ssTab1_ = nullptr;
};

}  // namespace editors
