#pragma once
// frmLandUse, "Edit NonPoint Source Export Coefficients": the eight land-use export
// categories one at a time, with Clear for the current one.

#include <array>
#include <functional>

#include "editors/land_uses.h"
#include "editors/windows/record_window.h"

class QComboBox;
class QLineEdit;

namespace editors {

class frmLandUse : public RecordWindow<LandUseEditor> {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and land use 1 shown.
  frmLandUse(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
             QWidget* parent = nullptr);

 private:
  void BuildControls();
  void ReadScreen() override;
  void WriteScreen() override;

  std::array<QLineEdit*, LandUseBoxCount> boxes_{};
  QComboBox* recordList_ = nullptr;
};

}  // namespace editors
