#pragma once
// The program's own view of the output workbook: a modeless window with one tab per
// sheet, each a table of the sheet's cells as they are shown, with its pictures.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>
#include <string>

#include "sheets/model.h"

class QTabWidget;

namespace ui {

class WorkbookWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WorkbookWindow(QWidget* parent = nullptr);

  // Builds the tabs from the workbook as it is now (none when it no longer answers),
  // puts the active sheet's tab in front, and shows and raises the window. While a
  // modal dialog waits the window is neither raised nor activated: a hidden one comes
  // up behind the dialog, which keeps the focus.
  void showWorkbook(std::shared_ptr<sheets::Workbook> workbook);
  // The output workbook was rebuilt, emptied, renamed or closed: an open window shows
  // workbook instead, rebuilt once when the program next waits however often it was
  // told, without being raised. A hidden window stays hidden until showWorkbook.
  void followWorkbook(std::shared_ptr<sheets::Workbook> workbook);

  // The sheet whose cells the user may edit in place (the worksheet edit's "Inputs"
  // copy); "" for none. Takes effect at the next showWorkbook.
  void setEditableSheet(const std::string& name) { editableSheet_ = name; }
  const std::string& editableSheet() const { return editableSheet_; }
  // Ends the edit of a cell still open, storing what was typed.
  void commitEdits();

  // The window opens beside mainWindow, clear of its controls and on its screen: when
  // first shown, and when shown again from where it was put then. Once the user has
  // moved it, it opens where the user left it. Asked to show before the main window is
  // on the screen, it waits for it.
  void openBeside(QWidget* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildTabs(const std::shared_ptr<sheets::Workbook>& workbook);
  QWidget* sheetPage(const std::shared_ptr<sheets::Worksheet>& sheet);
  void showBesideMainWindow();
  void placeBesideMainWindow();

  QTabWidget* tabs_;
  std::string editableSheet_;
  std::shared_ptr<sheets::Workbook> followed_;  // what the pending rebuild shows
  bool rebuildPending_ = false;
  QPointer<QWidget> mainWindow_;
  bool waitingForMainWindow_ = false;
  bool placed_ = false;
  QPoint placedAt_;  // the frame's corner where the window was last put
  QSize placedSize_;
};

}  // namespace ui
