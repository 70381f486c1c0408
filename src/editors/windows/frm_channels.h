#pragma once
// frmChannels, "Edit Transport Channels": the transport channels one at a time, with a
// blank selector entry for the first free slot, the two segment lists, Add and Delete.

#include <array>
#include <functional>

#include "editors/channels.h"
#include "editors/windows/editor_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace editors {

class frmChannels : public EditorFrame {
  Q_OBJECT

 public:
  // Loads the window: the lists are filled, the edit backup is written and record 1
  // shown.
  frmChannels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              QWidget* parent = nullptr);

  const ChannelEditor& Editor() const { return editor_; }

 protected:
  void commandClicked(const QString& caption) override;

 private:
  void BuildControls();
  void ReadScreen();
  void WriteScreen();
  void recordActivated(int entry);
  void fromSegmentActivated(int position);
  void toSegmentActivated(int position);

  ChannelEditor editor_;
  std::array<QLineEdit*, ChannelBoxCount> text1_{};
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;  // to-segment
  QComboBox* combo3_ = nullptr;  // from-segment
  QLabel* label2_ = nullptr;
};

}  // namespace editors
