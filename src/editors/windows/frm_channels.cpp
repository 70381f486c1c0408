#include "editors/windows/frm_channels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/twips.h"

namespace editors {

namespace {

constexpr int ChannelsHelpTopic = 8;

// Twips: the window and the columns of the boxes.
constexpr int WindowWidth = 7300;
constexpr int CaptionLeft = 240;
constexpr int CaptionWidth = 3300;
constexpr int MeanLeft = 3700;
constexpr int MeanWidth = 1300;
constexpr int CvLeft = 5100;
constexpr int CvWidth = 1000;
constexpr int WideWidth = 3300;
constexpr int RowPitch = 390;
constexpr int BoxHeight = 315;
constexpr int Rows = 6;

int FirstRowTop() { return EditorFrame::BodyTopTwips() + 1000; }
int RowTop(int row) { return FirstRowTop() + row * RowPitch; }

QString BoxName(int box) { return QString("Text1_%1").arg(box); }

}  // namespace

frmChannels::frmChannels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                         QWidget* parent)
    : EditorFrame(program, prompts, std::move(help),
                  FrameLayout{"frmChannels",
                            "Edit Transport Channels",
                            ChannelsHelpTopic,
                            {{"List", "List segment, tributary, & channel network"},
                             {"Add", "Add a new channel"},
                             {"Delete", "Delete selected channel"},
                             {"Defaults", "Assign default values to all input values for selected channel"},
                             {"Undo", "Restore initial values for all channels"},
                             {"Help", "Get Help"},
                             {"Cancel", "Ignore all edits & return to program menu"},
                             {"OK", "Save edits & return to program menu"}},
                            true,
                            true,
                            false},
                  parent),
      editor_(program, *this, locale()) {
  BuildControls();
  editor_.Load();
  WriteScreen();
}

void frmChannels::BuildControls() {
  const int top = BodyTopTwips();
  combo1_ = AddList(*this, "Combo1", "Select Channel to be Edited", 120, top + 120, 3600, 330);
  connect(combo1_, &QComboBox::activated, this, &frmChannels::recordActivated);
  label2_ = AddCaption(*this, QString(), 3900, top + 150, 3000, 300, "Label2");
  ui::PlaceTwips(*DefinitionLabel(), 120, top + 560, WindowWidth - 240, 300);

  auto box = [&](int index, const char* definition, int left, int row, int width) {
    const BoxKind kind = index == ChannelNameBox ? BoxKind::FreeText : BoxKind::NonNegative;
    text1_[index] = AddBox(*this, BoxName(index), kind, definition, left, RowTop(row), width, BoxHeight);
  };
  auto caption = [&](const QString& text, int row) {
    AddCaption(*this, text, CaptionLeft, RowTop(row) + 30, CaptionWidth, BoxHeight - 30);
  };
  caption("Channel Name:", 0);
  box(ChannelNameBox, "Channel Name", MeanLeft, 0, WideWidth);
  // The segment numbers that the store reads lie under their lists, which set them.
  caption("From Segment:", 1);
  box(FromSegmentBox, "Source Segment", MeanLeft, 1, MeanWidth);
  text1_[FromSegmentBox]->hide();
  combo3_ = AddList(*this, "Combo3", "Select Upstream Segment ", MeanLeft, RowTop(1), WideWidth, 330);
  connect(combo3_, &QComboBox::activated, this, &frmChannels::fromSegmentActivated);
  caption("To Segment:", 2);
  box(ToSegmentBox, "Downstream Segment", MeanLeft, 2, MeanWidth);
  text1_[ToSegmentBox]->hide();
  combo2_ = AddList(*this, "Combo2", "Select Downstream Segment", MeanLeft, RowTop(2), WideWidth, 330);
  connect(combo2_, &QComboBox::activated, this, &frmChannels::toSegmentActivated);
  AddCaption(*this, "Mean", MeanLeft, RowTop(3) + 60, MeanWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  AddCaption(*this, "CV", CvLeft, RowTop(3) + 60, CvWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  caption("Advective Flow (hm3/yr):", 4);
  box(1, "Advective Flow (hm3/yr)", MeanLeft, 4, MeanWidth);
  box(2, "CV of Advective Flow", CvLeft, 4, CvWidth);
  caption("Exchange Flow (hm3/yr):", 5);
  box(3, "Exchange Flow (hm3/yr)", MeanLeft, 5, MeanWidth);
  box(4, "CV of Exchange Flow", CvLeft, 5, CvWidth);

  setTabOrder(text1_[ChannelNameBox], combo3_);
  setTabOrder(combo3_, combo2_);
  setTabOrder(combo2_, text1_[1]);
  for (int b = 1; b < 4; ++b) setTabOrder(text1_[b], text1_[b + 1]);
  FinishLayout(WindowWidth, RowTop(Rows) + 200);
}

void frmChannels::ReadScreen() {
  ChannelScreen& screen = editor_.screen;
  for (int b = 0; b < ChannelBoxCount; ++b) screen.boxes[b] = text1_[b]->text().toStdString();
  screen.fromPosition = combo3_->currentIndex();
  screen.toPosition = combo2_->currentIndex();
}

void frmChannels::WriteScreen() {
  const ChannelScreen& screen = editor_.screen;
  FillList(*combo1_, screen.records, editor_.CurrentRecord() - 1);
  FillList(*combo3_, screen.fromSegments, screen.fromPosition);
  FillList(*combo2_, screen.toSegments, screen.toPosition);
  label2_->setText(QString::fromStdString(screen.count));
  ui::WidenToFit(*label2_);
  for (int b = 0; b < ChannelBoxCount; ++b) ShowBoxText(*text1_[b], screen.boxes[b]);
}

void frmChannels::recordActivated(int entry) {
  ReadScreen();
  editor_.RecordChosen(entry);
  WriteScreen();
}

void frmChannels::fromSegmentActivated(int position) {
  ReadScreen();
  editor_.FromSegmentChosen(position);
  WriteScreen();
}

void frmChannels::toSegmentActivated(int position) {
  ReadScreen();
  editor_.ToSegmentChosen(position);
  WriteScreen();
}

void frmChannels::commandClicked(const QString& caption) {
  ReadScreen();
  const EditorOutcome outcome = editor_.Command(caption.toStdString());
  if (outcome == EditorOutcome::Accepted) {
    CloseWithOk();
  } else if (outcome == EditorOutcome::Cancelled) {
    CloseWithCancel();
  } else {
    WriteScreen();
  }
}

}  // namespace editors
