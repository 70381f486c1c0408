/*
 * Builds the window for inputs that apply to all segments. The left side holds rows of mean and CV
 * boxes; the right side holds a title box and a multi-line notes box that stretch with the
 * resizable window. The constructor shows the loaded values, keeps the averaging-period mean as
 * loaded, and enlarges the window within the screen to fit the title and the longest note. OK
 * hands the box texts, that period and a period-change question to GlobalsOk, and closes only on
 * Accepted. Cancel calls CancelGlobalValues before closing.
 */
#include "editors/windows/frm_globals.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/prompts.h"
#include "ui/twips.h"

namespace editors {

namespace {

FrameLayout GlobalsSpec() {
  FrameLayout layout;
  layout.objectName = "frmGlobals";
  layout.caption = "Edit Inputs Applying to All Segments";
  layout.helpTopic = GlobalsHelpTopic;
  layout.toolbar = {
      {"Clear", "Clear all values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Return to menu without saving edits"},
      {"OK", "Save edits & return to menu"},
  };
  // The window is resizable, so resizeEvent lays out the title and the notes again.
  layout.fixedDialog = false;
  layout.definitionLabel = true;
  return layout;
}

// The numbers on the left, a caption and a mean box and a CV box a row; the title and
// the notes on the right, following the window's size.
constexpr int CaptionLeft = 120;
constexpr int CaptionWidth = 2760;
constexpr int MeanLeft = 3000;
constexpr int MeanWidth = 1200;
constexpr int CvLeft = 4320;
constexpr int CvWidth = 900;
constexpr int TextLeft = 5340;
constexpr int TextWidth = 4200;
constexpr int HeadingTop = 390;
constexpr int FirstRowTop = 690;
constexpr int RowStep = 375;
constexpr int RowHeight = 315;
constexpr int LoadsGap = 300;  // room for the loads' caption
constexpr int WindowWidth = 9660;

// The period question has OK and Cancel, which the prompts' message boxes do not
// offer: a small modal window of its own, shown through the prompts all the same.
class PeriodQuestionBox final : public QDialog {
 public:
  // OK maps to accept and Cancel to reject, so only OK gives QDialog::Accepted.
  explicit PeriodQuestionBox(QWidget* parent) : QDialog(parent) {
    setObjectName("PeriodQuestion");
    setWindowTitle(PeriodQuestionTitle);
    auto* text = new QLabel(PeriodQuestion, this);
    text->setObjectName("lblQuestion");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
  }
};

// The box's lines with "\n" between them. Unlike toPlainText this keeps a
// non-breaking space, so a note shown and stored unchanged comes back the same.
std::string NotesText(const QPlainTextEdit& notes) {
  QString text = notes.document()->toRawText();
  // toRawText marks paragraphs with U+2029 and soft breaks with U+2028; both become "\n".
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text.toStdString();
}

}  // namespace

frmGlobals::frmGlobals(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                       QWidget* parent)
    : EditorFrame(program, prompts, std::move(help), GlobalsSpec(), parent) {
  BuildControls();
  ShowBoxes(LoadGlobalValues(program, locale()));
  // This value is read from the case rather than from the box, and GlobalsOk gets it at OK.
  periodAtLoad_ = program.caseData.globalInputs[casemodel::AveragingPeriod].mean;
  // Fitting comes after the show, since the wanted sizes are measured from the texts.
  FitToTexts();
}

void frmGlobals::FitToTexts() {
  // The label's left offset serves as the margin on every side.
  const int margin = DefinitionLabel()->x();
  QLineEdit* title = boxes_[GlobalTitleBox];
  // A line edit's frame and inner margins, and a little room for the cursor.
  const int titleNeeds = title->fontMetrics().horizontalAdvance(title->text()) +
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, title) + 12;

  const QFontMetrics notesFont = notes_->fontMetrics();
  int longestNote = 0;
  // With NoWrap, the notes box needs the widest line's pixel width to show that line without
  // scrolling.
  for (const QString& line : notes_->toPlainText().split(QLatin1Char('\n'))) {
    longestNote = std::max(longestNote, notesFont.horizontalAdvance(line));
  }
  const int notesChrome = 2 * notes_->frameWidth() + 2 * static_cast<int>(notes_->document()->documentMargin());
  const int notesWidth = longestNote + notesChrome + notes_->verticalScrollBar()->sizeHint().width() + 4;
  // The height allows casemodel::NoteLines lines plus the frame, the margins and the horizontal
  // scroll bar.
  const int notesHeight = casemodel::NoteLines * notesFont.lineSpacing() + notesChrome +
                          notes_->horizontalScrollBar()->sizeHint().height() + 4;

  // Sizes only grow: the current size is the lower bound. For example, a 400-pixel title with a
  // 2-pixel frame needs 400 + 4 + 12 = 416 pixels past its left edge, plus the margin.
  int wantedWidth = std::max({width(), title->x() + titleNeeds + margin, notes_->x() + notesWidth + margin});
  int wantedHeight = std::max(height(), notes_->y() + notesHeight + margin);
  // The parent's screen is used when there is a parent, otherwise the window's own screen.
  if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
    // Room for the window's frame, which the window system adds around it.
    const QRect free = screen->availableGeometry();
    wantedWidth = std::min(wantedWidth, free.width() - 16);
    wantedHeight = std::min(wantedHeight, free.height() - 48);
  }
  // The minimum sizes win over the screen clamp.
  resize(std::max(wantedWidth, minimumWidth()), std::max(wantedHeight, minimumHeight()));
}

void frmGlobals::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint at = frame.topLeft();
  // A frame that sticks out is pulled back to end at the available edge. For example, with the
  // free area ending at x = 1919 and a 600-wide frame at x = 1500, the right edge is 2099, so x
  // becomes 1919 - 600 + 1 = 1320.
  if (frame.right() > free.right()) at.setX(free.right() - frame.width() + 1);
  if (frame.bottom() > free.bottom()) at.setY(free.bottom() - frame.height() + 1);
  // The top-left clamp comes last, so a frame larger than the screen keeps its top-left corner
  // visible.
  at.setX(std::max(at.x(), free.left()));
  at.setY(std::max(at.y(), free.top()));
  if (at != frame.topLeft()) move(at);
}

void frmGlobals::showEvent(QShowEvent* event) {
  EditorFrame::showEvent(event);
  KeepOnScreen();
  // The window system places the window and adds its frame only once it is shown.
  QTimer::singleShot(0, this, &frmGlobals::KeepOnScreen);
}

void frmGlobals::BuildControls() {
  const int body = BodyTopTwips();
  ui::PlaceTwips(*DefinitionLabel(), 120, body + 30, WindowWidth - 240, 270);
  AddCaption(*this, "Mean", MeanLeft, body + HeadingTop, MeanWidth, 255, "lblMean");
  AddCaption(*this, "CV", CvLeft, body + HeadingTop, CvWidth, 255, "lblCv");

  auto addBox = [&](int box, int left, int top, int width) {
    // Only the storage box takes negative numbers; every other numeric box is non-negative.
    const BoxKind kind = box == GlobalStorageBox ? BoxKind::Numeric : BoxKind::NonNegative;
    boxes_[box] = AddBox(*this, "txtGlobal_" + QString::number(box), kind,
                         QString::fromStdString(GlobalDefinition(box)), left, top, width, RowHeight);
  };
  int top = body + FirstRowTop;
  // Row 0 has only a mean box, box 0. Row r > 0 puts its mean in box 2r-1 and its CV in box 2r, so
  // row 3 uses boxes 5 and 6.
  for (int row = 0; row < GlobalRows; ++row) {
    // The loads caption goes in before row 4, and every later row moves down by LoadsGap.
    if (row == 4) {
      AddCaption(*this, "Atmospheric Loads (mg/m2-yr)", CaptionLeft, top + 15, CaptionWidth, 255, "lblLoads");
      top += LoadsGap;
    }
    AddCaption(*this, QString::fromStdString(GlobalCaption(row)), CaptionLeft, top + 30, CaptionWidth, RowHeight - 60,
               "Label1_" + QString::number(row));
    if (row == 0) {
      addBox(0, MeanLeft, top, MeanWidth);
    } else {
      addBox(2 * row - 1, MeanLeft, top, MeanWidth);
      addBox(2 * row, CvLeft, top, CvWidth);
    }
    top += RowStep;
  }
  // The loop stepped once past the last row, so one RowStep is taken back to get that row's lower
  // edge.
  const int bottom = top - RowStep + RowHeight;

  AddCaption(*this, "Title:", TextLeft, body + HeadingTop, 900, 255, "lblTitle");
  boxes_[GlobalTitleBox] =
      AddBox(*this, "txtGlobal_17", BoxKind::FreeText, QString::fromStdString(GlobalDefinition(GlobalTitleBox)),
             TextLeft, body + FirstRowTop, TextWidth, RowHeight);
  const int notesCaptionTop = body + FirstRowTop + RowStep + 60;
  AddCaption(*this, "Notes:", TextLeft, notesCaptionTop, 900, 255, "lblNotes");
  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName("txtGlobal_18");
  notes_->setToolTip(QString::fromStdString(GlobalDefinition(GlobalNotesBox)));
  notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  notes_->setTabChangesFocus(true);
  const int notesTop = notesCaptionTop + 300;
  // The notes run down to the lower edge of the last number row.
  ui::PlaceTwips(*notes_, TextLeft, notesTop, TextWidth, bottom - notesTop);
  // The mouse over the notes shows their definition, as over any other box.
  for (QWidget* watched : {static_cast<QWidget*>(notes_), notes_->viewport()}) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
  }
  FinishLayout(WindowWidth, bottom + 120);
}

void frmGlobals::ShowBoxes(const BoxTexts& texts) {
  // Boxes 0 to GlobalTitleBox are line edits. The notes text is written separately, with its
  // textChanged blocked.
  for (int box = 0; box <= GlobalTitleBox; ++box) ShowBoxText(*boxes_[box], texts[box]);
  const QSignalBlocker blocker(notes_);
  notes_->setPlainText(QString::fromStdString(texts[GlobalNotesBox]));
}

BoxTexts frmGlobals::Boxes() const {
  BoxTexts texts;
  // The line-edit texts come in index order, with the notes text added after them.
  for (const QLineEdit* box : boxes_) texts.push_back(box->text().toStdString());
  texts.push_back(NotesText(*notes_));
  return texts;
}

bool frmGlobals::ConfirmPeriodChange() {
  PeriodQuestionBox question(this);
  // The question runs through the prompts' RunModal, and only OK gives true.
  return prompts().RunModal(question) == QDialog::Accepted;
}

void frmGlobals::commandClicked(const QString& caption) {
  if (caption == "Clear") {
    // Cleared values are shown only after a Yes; nothing is stored until OK.
    if (Ask(GlobalsClearQuestion)) ShowBoxes(ClearedGlobalValues());
  } else if (caption == "Undo") {
    ShowBoxes(UndoGlobalValues(program(), locale()));
  } else if (caption == "Cancel") {
    CancelGlobalValues(program());
    CloseWithCancel();
  } else if (caption == "OK") {
    // The period question is passed as a callback, so it is asked only if GlobalsOk calls it. Any
    // outcome other than Accepted leaves the window open.
    const EditorOutcome outcome = GlobalsOk(
        program(), Boxes(), periodAtLoad_, [this] { return ConfirmPeriodChange(); }, *this, locale());
    if (outcome == EditorOutcome::Accepted) CloseWithOk();
  }
}

bool frmGlobals::eventFilter(QObject* watched, QEvent* event) {
  // The frame watches itself from its construction on, before the notes exist.
  const bool overNotes = notes_ && (watched == notes_ || watched == notes_->viewport());
  if (overNotes && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
    ShowDefinition(notes_->toolTip());
    // Returning false lets the notes still receive the event.
    return false;
  }
  return EditorFrame::eventFilter(watched, event);
}

void frmGlobals::resizeEvent(QResizeEvent* event) {
  EditorFrame::resizeEvent(event);
  // The method returns early while notes_ is still null.
  if (!notes_) return;
  // The bands span the window; the title and the notes take the room the window gives.
  Toolbar()->setGeometry(0, 0, width(), Toolbar()->height());
  QLabel* label = DefinitionLabel();
  const int margin = label->x();
  // The label spans the width minus a margin on each side, and its width never goes below 0.
  label->setGeometry(margin, label->y(), std::max(0, width() - 2 * margin), label->height());
  QLineEdit* title = boxes_[GlobalTitleBox];
  // The title stretches to the right margin but never shrinks below its minimum width.
  title->setGeometry(title->x(), title->y(), std::max(title->minimumWidth(), width() - margin - title->x()),
                     title->height());
  // The notes take the rest of the window to the right and bottom margins, with neither size below
  // 0.
  notes_->setGeometry(notes_->x(), notes_->y(), std::max(0, width() - margin - notes_->x()),
                      std::max(0, height() - margin - notes_->y()));
}

}  // namespace editors
