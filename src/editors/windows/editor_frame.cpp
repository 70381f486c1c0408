/*
 * Builds the window every input editor shares. The constructor takes window flags, object name,
 * title and help context from the FrameLayout, makes a text-only toolbar from layout.toolbar and,
 * when asked, a highlighted definition label. Toolbar clicks go through toolbarClicked, which
 * handles "Help" here and passes every other caption to the subclass's commandClicked. Boxes made
 * by AddBox carry a marker property and are filtered by the frame, so eventFilter puts a box's
 * tool tip in the label while the mouse is over it and empties the label over bare background.
 * ShowBoxText and FillList write under signal blockers, and FinishLayout sizes the window once the
 * controls are placed.
 */
#include "editors/windows/editor_frame.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QToolBar>

#include "ui/entry_tests.h"
#include "ui/help_context.h"
#include "ui/numeric_box_filter.h"
#include "ui/prompts.h"
#include "ui/twips.h"

namespace editors {

namespace {

// Height of the toolbar band in twips. The constructor places the toolbar with it, and
// BodyTopTwips hands it out so that editors start their own controls below it.
constexpr int ToolbarTwips = 450;
// Marks the boxes whose definition the mouse shows.
constexpr const char* DefinitionBoxProperty = "editorDefinitionBox";

}  // namespace

// The decimal point comes from a default QLocale at the time of the call. Each frame keeps its own
// copy in locale_, made at construction, so a later locale change does not reach a frame that is
// already built.
BoxLocale UserBoxLocale() {
  BoxLocale locale;
  locale.read = [](const std::string& text) { return ui::EntryNumber(QString::fromStdString(text)); };
  locale.decimalPoint = QLocale().decimalPoint().toStdString();
  return locale;
}

EditorFrame::EditorFrame(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
                         const FrameLayout& layout, QWidget* parent)
    : QDialog(parent),
      program_(program),
      prompts_(prompts),
      help_(std::move(help)),
      layout_(layout),
      locale_(UserBoxLocale()) {
  // A fixed dialog gets only a title, a system menu and a close button, plus the Windows
  // fixed-size hint. The other layout becomes a normal window with minimise and maximise buttons.
  if (layout_.fixedDialog) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  } else {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
  }
  setObjectName(layout_.objectName);
  setWindowTitle(layout_.caption);
  ui::SetHelpContext(*this, layout_.helpTopic);

  // The toolbar is a plain child of the dialog rather than a layout item, so its width is set by
  // hand: in FinishLayout and, for frmGlobals, on every resize.
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolbarButton& button : layout_.toolbar) {
    QAction* action = toolbar_->addAction(button.caption);
    action->setToolTip(button.toolTip);
    // Spaces are dropped from the object name, so a caption "Save All" would give
    // "Toolbar1_SaveAll".
    action->setObjectName("Toolbar1_" + QString(button.caption).remove(' '));
  }
  // All buttons share one signal, and the action's text picks the command. Captions must therefore
  // be unique and must match the strings that commandClicked compares against.
  connect(toolbar_, &QToolBar::actionTriggered, this, &EditorFrame::toolbarClicked);
  // 9000 twips is only a starting width; FinishLayout stretches the toolbar across the window.
  ui::PlaceTwips(*toolbar_, 0, 0, 9000, ToolbarTwips);

  if (layout_.definitionLabel) {
    lblDefinitions_ = new QLabel(this);
    lblDefinitions_->setObjectName("lblDefinitions");
    lblDefinitions_->setAlignment(Qt::AlignCenter);
    lblDefinitions_->setAutoFillBackground(true);
    QPalette palette = lblDefinitions_->palette();
    // The label takes the highlight colours of the current palette, so it looks like a selected
    // row.
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    lblDefinitions_->setPalette(palette);
  }
  // The dialog itself is the first background: moving the mouse over an empty spot of the frame
  // empties the label.
  ClearDefinitionOver(*this);
}

int EditorFrame::BodyTopTwips() { return ToolbarTwips; }

// Only Yes counts as agreement; any other answer returns false.
bool EditorFrame::Ask(const std::string& question) {
  return prompts_.Message(question, ui::Buttons::YesNo, ui::Icon::None, "") == ui::Answer::Yes;
}

void EditorFrame::Refuse(const std::string& text) {
  prompts_.Message(text, ui::Buttons::Ok, ui::Icon::Exclamation, "");
}

void EditorFrame::Tell(const std::string& text) { prompts_.Message(text, ui::Buttons::Ok, ui::Icon::None, ""); }

// The box with the focus is tested first, so when several boxes are out of range the one the user
// is typing in is the one refused. The loop skips it afterwards. findChildren searches the whole
// tree, so boxes on tab pages count too. The first failing InRange ends the search.
bool EditorFrame::BoxesFit() {
  auto* focused = qobject_cast<QLineEdit*>(focusWidget());
  ui::NumericBoxFilter* first = focused ? FilterOf(*focused) : nullptr;
  if (first && !first->InRange()) return false;
  for (ui::NumericBoxFilter* filter : findChildren<ui::NumericBoxFilter*>()) {
    if (filter != first && !filter->InRange()) return false;
  }
  return true;
}

// This is a linear search by text; with duplicate captions the first action found is returned.
QAction* EditorFrame::Button(const QString& caption) const {
  for (QAction* action : toolbar_->actions()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

// Nothing happens when no help function was given.
void EditorFrame::ShowHelp() {
  if (help_) help_(layout_.helpTopic);
}

void EditorFrame::CloseWithOk() { accept(); }

void EditorFrame::CloseWithCancel() { reject(); }

QLineEdit* EditorFrame::AddBox(QWidget& parent, const QString& objectName, BoxKind kind, const QString& definition,
                               int left, int top, int width, int height) {
  auto* box = new QLineEdit(&parent);
  box->setObjectName(objectName);
  box->setToolTip(definition);
  // This marker is how eventFilter tells boxes from background widgets.
  box->setProperty(DefinitionBoxProperty, true);
  box->setMouseTracking(true);
  box->installEventFilter(this);
  ui::PlaceTwips(*box, left, top, width, height);
  // Numeric maps to Real, NonNegativeWhole to NonNegativeInteger, and NonNegative to
  // NonNegativeReal. A free-text box gets no filter, so FilterOf returns nullptr for it.
  if (kind != BoxKind::FreeText) {
    const casemodel::FieldKind field = kind == BoxKind::Numeric            ? casemodel::FieldKind::Real
                                       : kind == BoxKind::NonNegativeWhole ? casemodel::FieldKind::NonNegativeInteger
                                                                           : casemodel::FieldKind::NonNegativeReal;
    // The filter's refusals appear as Refuse's exclamation message.
    ui::InstallNumericFilter(*box, field, [this](const std::string& message) { Refuse(message); });
  }
  if (layout_.definitionOnChange) {
    // With definitionOnChange, typed edits also show the definition. ShowBoxText does the same for
    // shown texts, because its own textChanged is blocked.
    connect(box, &QLineEdit::textChanged, this, [this, box] { ShowDefinition(box->toolTip()); });
  }
  return box;
}

// Only a filter that is a direct child of the box counts; when there is none the result is
// nullptr.
ui::NumericBoxFilter* EditorFrame::FilterOf(QLineEdit& box) {
  return box.findChild<ui::NumericBoxFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

bool EditorFrame::ShowBoxText(QLineEdit& box, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // An unchanged text returns at once: no write, no check and no label change, and the user's
  // cursor position is kept.
  if (box.text() == shown) return false;
  {
    const QSignalBlocker blocker(&box);
    box.setText(shown);
    // The cursor goes to 0, so a long text shows its start.
    box.setCursorPosition(0);
    // A text the editor sets passes the same test as a typed one.
    if (ui::NumericBoxFilter* filter = FilterOf(box)) filter->Check();
  }
  // This runs outside the blocker and touches only the label.
  if (layout_.definitionOnChange) ShowDefinition(box.toolTip());
  return true;
}

QComboBox* EditorFrame::AddList(QWidget& parent, const QString& objectName, const QString& toolTip, int left, int top,
                                int width, int height) {
  auto* list = new QComboBox(&parent);
  list->setObjectName(objectName);
  list->setToolTip(toolTip);
  list->setEditable(false);
  list->setMaxVisibleItems(20);
  ui::PlaceTwips(*list, left, top, width, height);
  return list;
}

void EditorFrame::FillList(QComboBox& list, const std::vector<std::string>& entries, int position) {
  const QSignalBlocker blocker(&list);
  // Comparing first keeps the items when they already match, which avoids a clear and refill. The
  // blocker also stops currentIndexChanged from the rebuild and from setCurrentIndex.
  if (Entries(list) != entries) {
    list.clear();
    for (const std::string& entry : entries) list.addItem(QString::fromStdString(entry));
  }
  // A position outside 0..count-1 selects nothing; for example, position 5 in a 3-entry list gives
  // -1.
  list.setCurrentIndex(position >= 0 && position < list.count() ? position : -1);
}

std::vector<std::string> EditorFrame::Entries(const QComboBox& list) {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i) entries.push_back(list.itemText(i).toStdString());
  return entries;
}

QLabel* EditorFrame::AddCaption(QWidget& parent, const QString& text, int left, int top, int width, int height,
                                const QString& objectName) {
  auto* caption = new QLabel(text, &parent);
  if (!objectName.isEmpty()) caption->setObjectName(objectName);
  ui::PlaceTwips(*caption, left, top, width, height);
  // WidenToFit runs after placing, so the twips width acts as a starting width.
  ui::WidenToFit(*caption);
  return caption;
}

void EditorFrame::ShowDefinition(const QString& text) {
  if (lblDefinitions_) lblDefinitions_->setText(text);
}

void EditorFrame::ClearDefinitionOver(QWidget& background) {
  // Without mouse tracking, MouseMove arrives only while a button is held.
  background.setMouseTracking(true);
  background.installEventFilter(this);
}

void EditorFrame::FinishLayout(int widthTwips, int heightTwips) {
  ui::ResizeTwips(*this, widthTwips, heightTwips);
  // The toolbar keeps its own pixel height and takes the window's full pixel width.
  toolbar_->setGeometry(0, 0, width(), toolbar_->height());
  // The size is fixed only after the resize, so the fixed size is the twips size.
  if (layout_.fixedDialog) setFixedSize(size());
}

bool EditorFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Enter catches the pointer arriving on a box, and MouseMove keeps the label right while the
  // pointer moves.
  if (type == QEvent::Enter || type == QEvent::MouseMove) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->property(DefinitionBoxProperty).toBool()) {
      ShowDefinition(widget->toolTip());
    } else if (widget && type == QEvent::MouseMove) {
      // Only the background itself: a caption or a list under the pointer changes nothing.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // The position is relative to the watched widget. The label is emptied only when no child
      // lies under the pointer.
      if (!widget->childAt(at)) ShowDefinition(QString());
    }
  }
  // The filter only observes; every event is passed on.
  return QDialog::eventFilter(watched, event);
}

void EditorFrame::keyPressEvent(QKeyEvent* event) {
  // Escape is swallowed here, so QDialog's default reject on Escape never runs.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Help is handled here for all editors, so commandClicked never sees it.
void EditorFrame::toolbarClicked(QAction* button) {
  const QString caption = button->text();
  if (caption == "Help") {
    ShowHelp();
    return;
  }
  commandClicked(caption);
}

}  // namespace editors
