#pragma once
// frmChannels, "Edit Transport Channels": the transport channels one at a time, with a
// blank selector entry for the first free slot, the two segment lists, Add and Delete.

#include <array>
#include <functional>

#include "editors/channels.h"
#include "editors/windows/record_window.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace editors {

class frmChannels : public RecordWindow<ChannelEditor> {
  Q_OBJECT

 public:
  // Loads the window: the lists are filled, the edit backup is written and record 1
  // shown.
  frmChannels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              QWidget* parent = nullptr);

 private:
  void BuildControls();
  void ReadScreen() override;
  void WriteScreen() override;
  void fromSegmentActivated(int position);
  void toSegmentActivated(int position);

  std::array<QLineEdit*, ChannelBoxCount> boxes_{};
  QComboBox* recordList_ = nullptr;
  QComboBox* toSegmentList_ = nullptr;    // Combo2
  QComboBox* fromSegmentList_ = nullptr;  // Combo3
  QLabel* countLabel_ = nullptr;
};

}  // namespace editors
