#include "ui/help_window.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ui {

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
  resize(720, 600);
}

void HelpWindow::showPage(const QString& path) {
  const QFileInfo file(path);
  folder_ = QUrl::fromLocalFile(file.absolutePath() + "/");
  browser_->setSearchPaths(QStringList{file.absolutePath()});
  browser_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()), QTextDocument::HtmlResource);
  if (isMinimized()) {
    showNormal();
  } else {
    show();
  }
  raise();
  activateWindow();
}

QUrl HelpWindow::page() const {
  // A followed link keeps the page's name as written, relative to the folder.
  const QUrl source = browser_->source();
  return source.isRelative() && !source.isEmpty() ? folder_.resolved(source) : source;
}

}  // namespace ui
