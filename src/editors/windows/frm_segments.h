#pragma once
// frmSegments, "Edit Segment Data": the segments one at a time on four tab pages, with
// the outflow list, the mixed-depth and turbidity estimates and the record commands.

#include <array>
#include <functional>

#include "editors/segments.h"
#include "editors/windows/editor_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace editors {

class frmSegments : public EditorFrame {
  Q_OBJECT

 public:
  // Loads the window: the edit backup is written and segment 1 shown.
  frmSegments(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              QWidget* parent = nullptr);

  const SegmentEditor& Editor() const { return editor_; }

 protected:
  void commandClicked(const QString& caption) override;

 private:
  void BuildControls();
  QWidget* AddPage(const QString& title);
  void ReadScreen();
  void WriteScreen();
  void recordActivated(int entry);
  void boxLeft(int box);

  SegmentEditor editor_;
  std::array<QLineEdit*, SegmentBoxCount> txtSegment_{};
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QLabel* lblCount_ = nullptr;
  QLabel* lblMixedDepth_ = nullptr;   // lblSegments(22)
  QLabel* lblTurbidity_ = nullptr;    // lblSegments(35)
  QLabel* lblTurbidityCv_ = nullptr;  // lblSegments(36)
  QTabWidget* ssTab1_ = nullptr;
};

}  // namespace editors
