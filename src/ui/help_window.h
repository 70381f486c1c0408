#pragma once
// The program's one help window: a modeless, ownerless window that shows the help
// pages, one HTML page at a time, with the links between them working.

#include <QUrl>
#include <QWidget>

class QString;
class QTextBrowser;

namespace ui {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow();

  // Shows the page at path (an existing file), then shows and raises the window.
  void showPage(const QString& path);
  // The page shown, as a file URL, also after following a link; empty before the
  // first page.
  QUrl page() const;

 private:
  QTextBrowser* browser_;
  QUrl folder_;  // the folder of the pages, against which links resolve
};

}  // namespace ui
