/*
 * Lays out OptionLists caption-and-list pairs in two columns of six, with a highlighted footnote
 * underneath. Each list is kept in step with the pending option codes in
 * program().run.optionEdits. Load copies the case into optionEdits and builds each list's choices,
 * and ShowEdits selects the entry matching each code. Picking an entry hands that list's choices
 * to ChooseOption. Toolbar commands reset (Defaults), reload (Undo), drop (Cancel) or store (OK)
 * the pending codes. Option numbers start at 1 while list and array indexes start at 0.
 */
#include "editors/windows/frm_models.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QToolBar>

#include "ui/help_context.h"
#include "ui/twips.h"

namespace editors {

namespace {

FrameLayout ModelsSpec() {
  FrameLayout layout;
  layout.objectName = "frmModels";
  layout.caption = "Select Models";
  layout.helpTopic = ModelsHelpTopic;
  layout.toolbar = {
      {"Defaults", "Assign default values to all input values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Ignore edits & return to menu"},
      {"OK", "Save edits & return to program menu"},
  };
  // Not a fixed dialog; resizeEvent stretches the toolbar and footnote when the window is resized.
  layout.fixedDialog = false;
  layout.definitionLabel = false;
  return layout;
}

// Two columns of six: caption, then its list.
constexpr int RowsPerColumn = 6;
// Indexes 0 to 5 go in the left column and 6 to 11 in the right. A right-hand list ends at 5880 +
// 2280 + 3360 = 11520, which is 120 short of WindowWidth.
constexpr int ColumnLeft[2] = {120, 5880};
constexpr int CaptionWidth = 2160;
constexpr int ListOffset = 2280;
constexpr int ListWidth = 3360;
constexpr int FirstRowTop = 240;
constexpr int RowStep = 480;
constexpr int RowHeight = 315;
constexpr int WindowWidth = 11640;

}  // namespace

frmModels::frmModels(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help, QWidget* parent)
    : EditorFrame(program, prompts, std::move(help), ModelsSpec(), parent) {
  BuildControls();
  Load();
}

void frmModels::BuildControls() {
  const int top = BodyTopTwips() + FirstRowTop;
  for (int index = 0; index < OptionLists; ++index) {
    // Index 7, for example, gives column 1 and row 1, so its rowTop is top + 480.
    const int column = index / RowsPerColumn;
    const int rowTop = top + (index % RowsPerColumn) * RowStep;
    const QString suffix = QString::number(index);
    AddCaption(*this, QString::fromStdString(OptionCaption(index + 1)), ColumnLeft[column], rowTop + 45, CaptionWidth,
               RowHeight - 60, "Label1_" + suffix);
    QComboBox* list = AddList(*this, "Combo1_" + suffix, QString(), ColumnLeft[column] + ListOffset, rowTop, ListWidth,
                              RowHeight + 45);
    // F1 on any list opens the window's topic.
    ui::SetHelpContext(*list, ModelsHelpTopic);
    // Converts the list index back to the option number, so list 0 reports option 1.
    connect(list, &QComboBox::activated, this, [this, index](int position) { optionActivated(index + 1, position); });
    lists_[index] = list;
  }

  // The footnote starts 120 twips below the sixth row's slot.
  const int footTop = top + RowsPerColumn * RowStep + 120;
  footnote_ = new QLabel(ModelsFootnote, this);
  footnote_->setObjectName("lblFootnote");
  footnote_->setAlignment(Qt::AlignCenter);
  footnote_->setAutoFillBackground(true);
  QPalette palette = footnote_->palette();
  // The footnote uses the highlight colours, so it stands out from the lists.
  palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
  footnote_->setPalette(palette);
  ui::PlaceTwips(*footnote_, 120, footTop, WindowWidth - 240, 300);
  FinishLayout(WindowWidth, footTop + 420);
}

void frmModels::Load() {
  LoadOptionEdits(program());
  const int count = OptionCount(program().dictionary);
  for (int index = 0; index < OptionLists; ++index) {
    // A list without an option stays empty and is never stored.
    choices_[index] = index < count ? BuildOptionChoices(program(), index + 1) : OptionChoices{};
    // Lists at or beyond the dictionary's option count are disabled, and ShowEdits gives them
    // position -1.
    lists_[index]->setEnabled(index < count);
  }
  ShowEdits();
}

void frmModels::ShowEdits() {
  const int count = OptionCount(program().dictionary);
  for (int index = 0; index < OptionLists; ++index) {
    const int position = index < count ? choices_[index].PositionOf(program().run.optionEdits[index + 1]) : -1;
    FillList(*lists_[index], choices_[index].entries, position);
  }
}

void frmModels::optionActivated(int option, int position) {
  // option - 1 turns the 1-based option number back into the index of its choices.
  ChooseOption(program(), option, choices_[option - 1], position);
}

void frmModels::commandClicked(const QString& caption) {
  if (caption == "Defaults") {
    if (!Ask(ModelsDefaultsQuestion)) return;
    DefaultOptionEdits(program());
    ShowEdits();
  } else if (caption == "Undo") {
    // Undo reloads optionEdits from the case, which discards every pending choice.
    LoadOptionEdits(program());
    ShowEdits();
  } else if (caption == "Cancel") {
    CloseWithCancel();
  } else if (caption == "OK") {
    // The codes are stored before the window closes.
    StoreOptionEdits(program());
    CloseWithOk();
  }
}

void frmModels::resizeEvent(QResizeEvent* event) {
  EditorFrame::resizeEvent(event);
  // A resize can arrive before BuildControls has created the footnote; the guard skips the stretch
  // in that case.
  if (!footnote_) return;
  // The toolbar and the footnote span the window at any size.
  Toolbar()->setGeometry(0, 0, width(), Toolbar()->height());
  // The footnote's left offset is kept as an equal right margin, and std::max stops a very narrow
  // window from producing a negative width.
  const int margin = footnote_->x();
  footnote_->setGeometry(margin, footnote_->y(), std::max(0, width() - 2 * margin), footnote_->height());
}

}  // namespace editors
