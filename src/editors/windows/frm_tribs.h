#pragma once
// frmTribs, "Edit Tributary Data": the tributaries one at a time, their monitored
// inputs on one tab page and their land-use drainage areas on the other.

#include <array>
#include <functional>

#include "editors/tributaries.h"
#include "editors/windows/record_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace editors {

class frmTribs : public RecordWindow<TributaryEditor> {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and tributary 1 shown.
  frmTribs(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help, QWidget* parent = nullptr);

 private:
  void BuildControls();
  void ReadScreen() override;
  void WriteScreen() override;

  std::array<QLineEdit*, TributaryBoxCount> boxes_{};
  std::array<QLabel*, casemodel::LandUseCount> landUseCaptions_{};  // lblLabel(12..19)
  QComboBox* recordList_ = nullptr;
  QComboBox* segmentList_ = nullptr;
  QComboBox* typeList_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QTabWidget* tabs_ = nullptr;
};

}  // namespace editors
