#pragma once
// The program's one help window: a modeless, ownerless window that shows the help
// pages, one HTML page at a time, with the links between them working.

#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace ui {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow();

  // Shows the page at path (an existing file), at its anchor section when one is named,
  // then shows and raises the window. While a modal dialog waits, the window opens clear
  // of it.
  void showPage(const QString& path, const QString& section = {});
  // The page shown, as a file URL, also after following a link; empty before the
  // first page.
  QUrl page() const;

 private:
  void placeClearOf(const QWidget& dialog);

  QTextBrowser* browser_;
  QUrl folder_;          // the folder of the pages, against which links resolve
  bool opened_ = false;  // shown before: it has a place of its own
  QSize placedSize_;     // the size it was last given, at first its opening size
};

}  // namespace ui
