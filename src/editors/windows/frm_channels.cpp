/*
 * Lays out the transport-channel window and moves data between its controls and the
 * ChannelEditor's screen. The constructor builds the controls, has the editor load, and then
 * writes the editor's screen into the controls. ReadScreen copies every box text and both
 * segment-list positions into editor_.screen. WriteScreen fills the record selector, the two
 * segment lists, the count caption and every box from that screen. The two segment lists hand the
 * user's chosen position to the editor through Drive.
 */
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
// Column layout: captions on the left; mean boxes, the wide name box and the segment lists from
// MeanLeft; CV boxes from CvLeft.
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

// The first row starts 1000 twips under the toolbar. This leaves room for the selector, the count
// caption and the definition label, which ends at top + 860.
int FirstRowTop() { return EditorFrame::BodyTopTwips() + 1000; }
// For example, row 4 lies at 450 + 1000 + 4 × 390 = 3010 twips.
int RowTop(int row) { return FirstRowTop() + row * RowPitch; }

QString BoxName(int box) { return QString("Text1_%1").arg(box); }

}  // namespace

frmChannels::frmChannels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                         QWidget* parent)
    : RecordWindow(program, prompts, std::move(help),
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
                   parent) {
  // Order matters here: the controls must exist before the editor loads, and WriteScreen then puts
  // the loaded screen into them.
  BuildControls();
  editor_.Load();
  WriteScreen();
}

void frmChannels::BuildControls() {
  const int top = BodyTopTwips();
  recordList_ = AddList(*this, "Combo1", "Select Channel to be Edited", 120, top + 120, 3600, 330);
  // activated fires only on a user choice. The FillList calls, which also run under a blocker,
  // never trigger it.
  connect(recordList_, &QComboBox::activated, this, &frmChannels::recordActivated);
  countLabel_ = AddCaption(*this, QString(), 3900, top + 150, 3000, 300, "Label2");
  // The label exists, because the layout above passes definitionLabel true (the second flag).
  ui::PlaceTwips(*DefinitionLabel(), 120, top + 560, WindowWidth - 240, 300);

  auto box = [&](int index, const char* definition, int left, int row, int width) {
    // The name box is free text and the two segment boxes are whole numbers; every other box is a
    // non-negative real.
    const BoxKind kind = index == ChannelNameBox                            ? BoxKind::FreeText
                         : index == FromSegmentBox || index == ToSegmentBox ? BoxKind::NonNegativeWhole
                                                                            : BoxKind::NonNegative;
    boxes_[index] = AddBox(*this, BoxName(index), kind, definition, left, RowTop(row), width, BoxHeight);
  };
  auto caption = [&](const QString& text, int row) {
    AddCaption(*this, text, CaptionLeft, RowTop(row) + 30, CaptionWidth, BoxHeight - 30);
  };
  caption("Channel Name:", 0);
  box(ChannelNameBox, "Channel Name", MeanLeft, 0, WideWidth);
  // The segment numbers that the store reads lie under their lists, which set them.
  caption("From Segment:", 1);
  box(FromSegmentBox, "Source Segment", MeanLeft, 1, MeanWidth);
  // The box is hidden, yet ReadScreen still reads it and WriteScreen still writes it.
  boxes_[FromSegmentBox]->hide();
  fromSegmentList_ = AddList(*this, "Combo3", "Select Upstream Segment ", MeanLeft, RowTop(1), WideWidth, 330);
  connect(fromSegmentList_, &QComboBox::activated, this, &frmChannels::fromSegmentActivated);
  caption("To Segment:", 2);
  box(ToSegmentBox, "Downstream Segment", MeanLeft, 2, MeanWidth);
  boxes_[ToSegmentBox]->hide();
  toSegmentList_ = AddList(*this, "Combo2", "Select Downstream Segment", MeanLeft, RowTop(2), WideWidth, 330);
  connect(toSegmentList_, &QComboBox::activated, this, &frmChannels::toSegmentActivated);
  // Row 3 holds only the Mean and CV headings over the flow rows.
  AddCaption(*this, "Mean", MeanLeft, RowTop(3) + 60, MeanWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  AddCaption(*this, "CV", CvLeft, RowTop(3) + 60, CvWidth, BoxHeight - 30)->setAlignment(Qt::AlignCenter);
  caption("Advective Flow (hm3/yr):", 4);
  // Boxes 1 to 4 are the flows: their means sit at MeanLeft and their CVs at CvLeft.
  box(1, "Advective Flow (hm3/yr)", MeanLeft, 4, MeanWidth);
  box(2, "CV of Advective Flow", CvLeft, 4, CvWidth);
  caption("Exchange Flow (hm3/yr):", 5);
  box(3, "Exchange Flow (hm3/yr)", MeanLeft, 5, MeanWidth);
  box(4, "CV of Exchange Flow", CvLeft, 5, CvWidth);

  // Tab order runs name, from list, to list, then boxes 1 to 4. The hidden segment boxes are left
  // out.
  setTabOrder(boxes_[ChannelNameBox], fromSegmentList_);
  setTabOrder(fromSegmentList_, toSegmentList_);
  setTabOrder(toSegmentList_, boxes_[1]);
  for (int b = 1; b < 4; ++b) setTabOrder(boxes_[b], boxes_[b + 1]);
  // Height is RowTop(6) + 200 = 450 + 1000 + 2340 + 200 = 3990 twips.
  FinishLayout(WindowWidth, RowTop(Rows) + 200);
}

void frmChannels::ReadScreen() {
  ChannelScreen& screen = editor_.screen;
  // Every box is read, the hidden segment boxes included. A position is -1 when its list has
  // nothing selected.
  for (int b = 0; b < ChannelBoxCount; ++b) screen.boxes[b] = boxes_[b]->text().toStdString();
  screen.fromPosition = fromSegmentList_->currentIndex();
  screen.toPosition = toSegmentList_->currentIndex();
}

void frmChannels::WriteScreen() {
  const ChannelScreen& screen = editor_.screen;
  // Record 1 is entry 0. A current record beyond the entries leaves the selector blank, since
  // FillList falls back to -1.
  FillList(*recordList_, screen.records, editor_.CurrentRecord() - 1);
  FillList(*fromSegmentList_, screen.fromSegments, screen.fromPosition);
  FillList(*toSegmentList_, screen.toSegments, screen.toPosition);
  countLabel_->setText(QString::fromStdString(screen.count));
  // The count text can change with each write, so the caption is widened again every time.
  ui::WidenToFit(*countLabel_);
  // ShowBoxText leaves boxes whose text has not changed untouched.
  for (int b = 0; b < ChannelBoxCount; ++b) ShowBoxText(*boxes_[b], screen.boxes[b]);
}

void frmChannels::fromSegmentActivated(int position) {
  Drive([position](ChannelEditor& editor) { editor.FromSegmentChosen(position); });
}

void frmChannels::toSegmentActivated(int position) {
  Drive([position](ChannelEditor& editor) { editor.ToSegmentChosen(position); });
}

}  // namespace editors
