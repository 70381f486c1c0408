#pragma once
// frmCoefficients, "Edit Model Coefficients": the means of coefficients 1..17 and the
// CVs of 1..12. The boxes hold the edits; OK stores them, Cancel drops them.

#include <array>
#include <functional>

#include "editors/coefficients.h"
#include "editors/windows/editor_frame.h"

class QLineEdit;

namespace editors {

class frmCoefficients final : public EditorFrame {
  Q_OBJECT

 public:
  // Loads at once: definitions set, the case's coefficients shown.
  frmCoefficients(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                  QWidget* parent = nullptr);

 protected:
  void commandClicked(const QString& caption) override;

 private:
  void BuildControls();
  void ShowBoxes(const BoxTexts& texts);
  BoxTexts Boxes() const;

  std::array<QLineEdit*, CoefficientBoxes> boxes_{};
};

}  // namespace editors
