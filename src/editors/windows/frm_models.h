#pragma once
// frmModels, "Select Models": the twelve lists of the model options. The choices wait
// in optionEdits until OK stores them and refreshes the main window.

#include <array>
#include <functional>

#include "editors/models.h"
#include "editors/windows/editor_frame.h"

class QComboBox;

namespace editors {

class frmModels final : public EditorFrame {
  Q_OBJECT

 public:
  // Loads at once: optionEdits from the case, every list filled and set to it.
  frmModels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
            QWidget* parent = nullptr);

 protected:
  void commandClicked(const QString& caption) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void Load();
  // Sets every list to its option's code in optionEdits.
  void ShowEdits();
  void optionActivated(int option, int position);

  std::array<QComboBox*, OptionLists> lists_{};
  std::array<OptionChoices, OptionLists> choices_{};
  QLabel* footnote_ = nullptr;
};

}  // namespace editors
