#include "workbook/windows/frm_box.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolBar>
#include <QWindow>

#include "case/helpers.h"
#include "ui/prompts.h"
#include "ui/twips.h"
#include "ui/window_placement.h"
#include "workbook/text_window_logic.h"

namespace workbook {

namespace {

constexpr int kPointSize = 9;

// The frame's width on each side: the window's own once shown, before that the one of
// the window it opens over.
QMargins FrameMargins(const QWidget& window) {
  const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  for (const QWidget* shown : {&window, owner}) {
    if (shown && shown->isVisible() && shown->windowHandle()) return shown->windowHandle()->frameMargins();
  }
  return {};
}

}  // namespace

frmBox::frmBox(ui::Prompts& prompts, std::function<void(int)> help, int helpTopic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      prompts_(prompts),
      help_(std::move(help)),
      helpTopic_(helpTopic) {
  setObjectName("frmBox");
  setModal(true);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setMovable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* caption : {"Save", "Copy Table", "Help", "Close"}) toolbar_->addAction(caption);
  connect(toolbar_, &QToolBar::actionTriggered, this, &frmBox::toolbarClicked);

  txtBox_ = new QPlainTextEdit(this);
  txtBox_->setObjectName("txtBox");
  txtBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(kPointSize);
  txtBox_->setFont(font);
  connect(txtBox_, &QPlainTextEdit::textChanged, this, &frmBox::textChanged);

  ui::ResizeTwips(*this, 10512, 8484);
  textChanged();
}

void frmBox::ShowText(const std::string& caption, const std::string& text) {
  setWindowTitle(QString::fromStdString(caption));
  txtBox_->setPlainText(QString::fromStdString(text));
  QTextCursor start = txtBox_->textCursor();
  start.movePosition(QTextCursor::Start);
  txtBox_->setTextCursor(start);
}

std::string frmBox::Text() const { return WithCrLf(txtBox_->toPlainText().toStdString()); }

void frmBox::textChanged() {
  const TwipsSize box = TextBoxSize(TextDim(Text()), txtBox_->font().pointSize());
  const TwipsSize window = TextWindowSize(box);
  ui::PlaceTwips(*txtBox_, 120, 720, box.width, box.height);
  const QSize wanted(ui::TwipsToPixelsX(window.width, this), ui::TwipsToPixelsY(window.height, this));
  QSize size = wanted;
  // The window stays wholly on the screen's free area: a window grown past its bottom or
  // right edge moves up or left, and one larger than the area is cut to it, the text box
  // scrolling instead.
  if (const QScreen* screen = this->screen()) {
    const QRect free = screen->availableGeometry();
    const QMargins frame = FrameMargins(*this);
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QPoint corner = isVisible() ? frameGeometry().topLeft() : free.topLeft();
    const ui::ScreenRect placed =
        ui::KeepOnScreen({free.x(), free.y(), free.width(), free.height()}, {corner.x(), corner.y()},
                         {wanted.width() + extra.width(), wanted.height() + extra.height()});
    size = QSize(placed.width, placed.height) - extra;
    txtBox_->resize(txtBox_->size() - (wanted - size));
    // Before it is shown the window is placed over its owner, on the screen; once shown
    // it moves only as it changes size, not back from where the user dragged it.
    if (isVisible() && size != this->size()) move(placed.x, placed.y);
  }
  toolbar_->setGeometry(0, 0, size.width(), toolbar_->sizeHint().height());
  setFixedSize(size);
}

void frmBox::toolbarClicked(QAction* button) {
  const QString caption = button->text();
  if (caption == "Save") {
    Save();
  } else if (caption == "Copy Table") {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(Text()));
  } else if (caption == "Help") {
    if (help_) help_(helpTopic_);
  } else if (caption == "Close") {
    accept();
  }
}

void frmBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (help_) help_(helpTopic_);
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmBox::Save() {
  ui::FileDialog dialog;
  dialog.title = "Save As";
  dialog.fileName = "*.txt";
  dialog.filter = "Text File(*.txt)|*.txt|";
  dialog.filterIndex = 1;
  dialog.folder = saveFolder_;
  dialog.helpTopic = helpTopic_;
  const std::string path = prompts_.SaveFile(dialog).value_or("*.txt");
  if (path.empty() || path.find('*') != std::string::npos) return;
  if (casemodel::FileExists(path) && prompts_.Message("File: " + path + " already exists, overwrite?",
                                                      ui::Buttons::YesNo, ui::Icon::None, "") != ui::Answer::Yes) {
    return;
  }
  // The text window's own message for a file it could not write.
  if (!SaveTextFile(path, Text())) {
    prompts_.Message("File Not Saved: " + path, ui::Buttons::Ok, ui::Icon::Exclamation, "");
    return;
  }
  prompts_.Message("File: " + path + " saved", ui::Buttons::Ok, ui::Icon::None, "");
}

}  // namespace workbook
