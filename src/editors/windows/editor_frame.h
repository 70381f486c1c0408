#pragma once
// EditorFrame, the window every input editor is built on: the toolbar Toolbar1 whose
// buttons are told apart by caption, the definition label lblDefinitions that follows
// the mouse, numeric and free-text boxes with the typing filter, the record selector
// and other lists, the questions and refusals through ui::Prompts, the help topic with
// F1, and the closing rules.
//
// How an editor uses it:
//  - Construct the frame with a FrameLayout (objectName, caption, help topic, toolbar
//    buttons in order, fixed dialog or resizable window, with or without the label).
//  - Place controls on the frame itself (the dialog) in twips with ui::PlaceTwips;
//    BodyTopTwips() is the first row under the toolbar. Make boxes with AddBox, lists
//    with AddList, captions with AddCaption; place lblDefinitions (DefinitionLabel())
//    where the editor wants it; end with FinishLayout(width, height).
//  - Implement commandClicked(caption). "Help" never reaches it: the frame opens the
//    help topic itself. The handler ignores captions it does not know.
//  - The frame is the editor's EditorPrompts (Ask / Refuse / Tell), so the Qt-free
//    editor logic can take it.
//  - Close with CloseWithOk() (result QDialog::Accepted) or CloseWithCancel() (result
//    QDialog::Rejected). The close box closes with Rejected and runs nothing: the boxes
//    are not stored, the backup is not restored, resultsValid is untouched. Escape does
//    nothing, so no key leaves the window by a way the toolbar does not offer.
//  - The caller shows the editor with prompts.RunModal(editor).

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "case/program.h"
#include "editors/editor_kit.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace ui {
class NumericBoxFilter;
class Prompts;
}  // namespace ui

namespace editors {

// The user's locale for box texts: ui::EntryNumber reads them in the box syntax of
// ui/entry_tests.h, and shows use the decimal separator of QLocale() as it is now.
BoxLocale UserBoxLocale();

struct ToolbarButton {
  QString caption;
  QString toolTip;
};

struct FrameLayout {
  QString objectName;                  // the window's name, "frmSegments"
  QString caption;                     // the window title
  int helpTopic = 0;                   // Help button and F1
  std::vector<ToolbarButton> toolbar;  // in order, left to right
  bool fixedDialog = true;             // fixed size, no minimise / maximise; false: resizable window
  bool definitionLabel = true;         // lblDefinitions exists
  bool definitionOnChange = false;     // a change of a box's text, typed or shown, puts its definition in the label
};

enum class BoxKind {
  FreeText,          // never tested, may stay empty
  NonNegative,       // IsNonNegativeEntry, a 32-bit real; empty becomes "0" on leaving
  Numeric,           // IsNumericEntry, a 32-bit real; empty becomes "0" on leaving
  NonNegativeWhole,  // IsNonNegativeEntry, a 16-bit integer; empty becomes "0" on leaving
};

class EditorFrame : public QDialog, public EditorPrompts {
  Q_OBJECT

 public:
  // help opens a help topic.
  EditorFrame(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
              const FrameLayout& layout, QWidget* parent = nullptr);

  // Yes / No without icon; Exclamation with OK; OK without icon. Titles are empty.
  bool Ask(const std::string& question) override;
  void Refuse(const std::string& text) override;
  void Tell(const std::string& text) override;
  // Every numeric box's number fits its field; else the first that does not (the one
  // with the focus first) is refused.
  bool BoxesFit() override;

  int HelpTopic() const { return layout_.helpTopic; }
  QToolBar* Toolbar() const { return toolbar_; }
  // The toolbar button with that caption; nullptr when there is none.
  QAction* Button(const QString& caption) const;
  // Null when the layout has no definition label.
  QLabel* DefinitionLabel() const { return lblDefinitions_; }

  // The twips height of the toolbar band, where the editor's own controls start.
  static int BodyTopTwips();

 protected:
  // A toolbar button other than "Help" was clicked.
  virtual void commandClicked(const QString& caption) = 0;

  casemodel::Program& program() const { return program_; }
  ui::Prompts& prompts() const { return prompts_; }
  const BoxLocale& locale() const { return locale_; }

  void ShowHelp();
  void CloseWithOk();
  void CloseWithCancel();

  // A one-line box on parent at the twips place, with objectName, its definition as
  // tool tip and for the label, the typing filter of its kind, and the mouse tracked.
  QLineEdit* AddBox(QWidget& parent, const QString& objectName, BoxKind kind, const QString& definition, int left,
                    int top, int width, int height);
  // The typing filter of a box made by AddBox; nullptr for a free-text box.
  static ui::NumericBoxFilter* FilterOf(QLineEdit& box);
  // Writes text into box as a show: under a signal blocker, then the box's entry test;
  // with definitionOnChange a changed text also puts the box's definition in the label.
  // True when the text changed.
  bool ShowBoxText(QLineEdit& box, const std::string& text);

  // A drop-down list without typing, with its tool tip, at the twips place.
  QComboBox* AddList(QWidget& parent, const QString& objectName, const QString& toolTip, int left, int top, int width,
                     int height);
  // Fills list with entries (rebuilt only when they differ) and sets position, all
  // under a signal blocker; a position the list lacks leaves it at -1.
  static void FillList(QComboBox& list, const std::vector<std::string>& entries, int position);
  // The entries of a list, in order.
  static std::vector<std::string> Entries(const QComboBox& list);

  // A caption at the twips place, widened when its text needs more room.
  QLabel* AddCaption(QWidget& parent, const QString& text, int left, int top, int width, int height,
                     const QString& objectName = QString());

  // The definition label's text; nothing happens without the label.
  void ShowDefinition(const QString& text);
  // Moving the mouse over background (with no child under the pointer) empties the
  // label: the frame watches itself; tabbed editors add their tab control and pages.
  void ClearDefinitionOver(QWidget& background);

  // Sizes the window (twips), stretches the toolbar across it and, for a fixed dialog,
  // fixes the size.
  void FinishLayout(int widthTwips, int heightTwips);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void toolbarClicked(QAction* button);

  casemodel::Program& program_;
  ui::Prompts& prompts_;
  std::function<void(int)> help_;
  FrameLayout layout_;
  BoxLocale locale_;
  QToolBar* toolbar_ = nullptr;
  QLabel* lblDefinitions_ = nullptr;
};

}  // namespace editors
