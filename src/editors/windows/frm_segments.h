#pragma once
// frmSegments, "Edit Segment Data": the segments one at a time on four tab pages, with
// the outflow list, the mixed-depth and turbidity estimates and the record commands.

#include <array>
#include <functional>

#include "editors/segments.h"
#include "editors/windows/record_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace editors {

class frmSegments : public RecordWindow<SegmentEditor> {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and segment 1 shown.
  frmSegments(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              QWidget* parent = nullptr);

 private:
  void BuildControls();
  void ReadScreen() override;
  void WriteScreen() override;
  void boxLeft(int box);

  std::array<QLineEdit*, SegmentBoxCount> boxes_{};
  QComboBox* recordList_ = nullptr;
  QComboBox* outflowList_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QLabel* mixedDepthLabel_ = nullptr;   // lblSegments(22)
  QLabel* turbidityLabel_ = nullptr;    // lblSegments(35)
  QLabel* turbidityCvLabel_ = nullptr;  // lblSegments(36)
  QTabWidget* tabs_ = nullptr;
};

}  // namespace editors
