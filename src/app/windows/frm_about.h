#pragma once
// frmAbout, "Program Information": the version title, the documentation and the
// disclaimer from help, and OK, which also ends the splash at start-up.

#include <QDialog>
#include <functional>

class QLabel;

namespace app {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(std::function<void(int)> showHelp, QWidget* parent = nullptr);

  // The first title line, set before each showing.
  void SetVersionTitle(const QString& title);

 private:
  std::function<void(int)> showHelp_;
  QLabel* title0_;
};

}  // namespace app
