#pragma once
// frmLandUse, "Edit NonPoint Source Export Coefficients": the eight land-use export
// categories one at a time, with Clear for the current one.

#include <array>
#include <functional>

#include "editors/land_uses.h"
#include "editors/windows/editor_frame.h"

class QComboBox;
class QLineEdit;

namespace editors {

class frmLandUse : public EditorFrame {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and land use 1 shown.
  frmLandUse(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
             QWidget* parent = nullptr);

  const LandUseEditor& Editor() const { return editor_; }

 protected:
  void commandClicked(const QString& caption) override;

 private:
  void BuildControls();
  void ReadScreen();
  void WriteScreen();
  void recordActivated(int entry);

  LandUseEditor editor_;
  std::array<QLineEdit*, LandUseBoxCount> text1_{};
  QComboBox* combo1_ = nullptr;
};

}  // namespace editors
