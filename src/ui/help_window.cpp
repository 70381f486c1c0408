#include "ui/help_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/window_geometry.h"
#include "ui/window_placement.h"

namespace ui {

namespace {

constexpr QSize kOpeningSize(720, 600);
// Beside a dialog on a small screen the window may open smaller, down to a size that
// still shows a few lines of a page.
constexpr ScreenSize kLeastSizeBeside{320, 240};

}  // namespace

HelpWindow::HelpWindow() : QWidget(nullptr), browser_(new QTextBrowser(this)) {
  setObjectName("helpWindow");
  setWindowTitle("Limnova Help");
  browser_->setObjectName("helpBrowser");
  // The pages link only to each other; nothing leaves the help folder.
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(kOpeningSize);
  placedSize_ = kOpeningSize;
}

void HelpWindow::showPage(const QString& path, const QString& section) {
  const QFileInfo file(path);
  folder_ = QUrl::fromLocalFile(file.absolutePath() + "/");
  browser_->setSearchPaths(QStringList{file.absolutePath()});
  QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
  if (!section.isEmpty()) url.setFragment(section);
  browser_->setSource(url, QTextDocument::HtmlResource);
  // A dialog that waits for the user (the about box's Disclaimer) keeps its buttons in sight.
  if (const QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this && dialog->isVisible()) {
    placeClearOf(*dialog);
  }
  opened_ = true;
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

void HelpWindow::placeClearOf(const QWidget& dialog) {
  if (!dialog.screen()) return;
  // Before it is first shown this window has no frame to measure; the dialog's is alike.
  const QMargins frame = FrameMargins(opened_ && isVisible() ? *this : dialog);
  const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
  std::optional<ScreenRect> standing;
  if (opened_ && !isMinimized()) {
    standing = ScreenRect{pos().x(), pos().y(), width() + extra.width(), height() + extra.height()};
  }
  // The size the user gave it, else the opening size even where it was put smaller.
  const QSize wanted = (size() != placedSize_ ? size() : kOpeningSize) + extra;
  const ScreenRect placed = PlaceClearOfDialog(ScreenRectOf(dialog.screen()->availableGeometry()), standing,
                                               ScreenRectOf(dialog.frameGeometry()), ControlsOf(dialog),
                                               {wanted.width(), wanted.height()}, kLeastSizeBeside);
  if (standing && placed == *standing) return;
  resize(placed.width - extra.width(), placed.height - extra.height());
  // A window's position is that of its frame.
  move(placed.x, placed.y);
  placedSize_ = size();
}

QUrl HelpWindow::page() const {
  // A followed link keeps the page's name as written, relative to the folder.
  const QUrl source = browser_->source();
  return source.isRelative() && !source.isEmpty() ? folder_.resolved(source) : source;
}

}  // namespace ui
