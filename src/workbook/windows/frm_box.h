#pragma once
// frmBox, the modal text window: a listing delivered as formatted text or the message
// log, sized to its text, with Save, Copy Table, Help and Close.

#include <QDialog>
#include <functional>
#include <string>

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace ui {
class Prompts;
}

namespace workbook {

class frmBox : public QDialog {
  Q_OBJECT

 public:
  // help opens a help topic; helpTopic is the topic of what is shown.
  frmBox(ui::Prompts& prompts, std::function<void(int)> help, int helpTopic, QWidget* parent = nullptr);

  // Caption and text as the caller sets them; the caret goes to the start.
  void ShowText(const std::string& caption, const std::string& text);
  std::string Text() const;
  // The folder Save's dialog proposes; empty for the current one.
  void SetSaveFolder(const std::string& folder) { saveFolder_ = folder; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void toolbarClicked(QAction* button);
  void textChanged();
  void Save();

  ui::Prompts& prompts_;
  std::function<void(int)> help_;
  int helpTopic_;
  std::string saveFolder_;
  QToolBar* toolbar_;
  QPlainTextEdit* txtBox_;
};

}  // namespace workbook
