#pragma once
// RecordWindow, the frame of the four record editor windows over their Qt-free editors:
// every user action reads the screen into the editor, makes one call and writes the
// screen back; a toolbar command that closes the window writes nothing.

#include <functional>
#include <utility>

#include <QTabBar>
#include <QTabWidget>

#include "editors/windows/editor_frame.h"
#include "ui/twips.h"

namespace editors {

// A row of a mean box and its CV box, the CV box being the next one.
struct BoxPairRow {
  const char* caption;
  int meanBox;
  const char* meanDefinition;
  const char* cvDefinition;
};

template <typename RecordEditorType>
class RecordWindow : public EditorFrame {
 public:
  const RecordEditorType& Editor() const { return editor_; }

 protected:
  RecordWindow(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help,
               const FrameLayout& layout, QWidget* parent)
      : EditorFrame(program, prompts, std::move(help), layout, parent), editor_(program, *this, locale()) {}

  // The widgets into editor_.screen, and editor_.screen into the widgets.
  virtual void ReadScreen() = 0;
  virtual void WriteScreen() = 0;

  // The tab control SSTab1 at the twips place, over which the definition label empties.
  QTabWidget* AddTabs(int left, int top, int width, int height) {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("SSTab1");
    ui::PlaceTwips(*tabs, left, top, width, height);
    ClearDefinitionOver(*tabs);
    ClearDefinitionOver(*tabs->tabBar());
    return tabs;
  }
  // The next page of tabs, SSTab1_0, SSTab1_1 and so on.
  QWidget* AddTabPage(QTabWidget& tabs, const QString& title) {
    auto* page = new QWidget(&tabs);
    page->setObjectName(QString("SSTab1_%1").arg(tabs.count()));
    tabs.addTab(page, title);
    ClearDefinitionOver(*page);
    return page;
  }

  // Read the screen, call, write the screen.
  template <typename Call>
  void Drive(Call&& call) {
    ReadScreen();
    std::forward<Call>(call)(editor_);
    WriteScreen();
  }

  void recordActivated(int entry) {
    Drive([entry](RecordEditorType& editor) { editor.RecordChosen(entry); });
  }

  void commandClicked(const QString& caption) override {
    ReadScreen();
    const EditorOutcome outcome = editor_.Command(caption.toStdString());
    if (outcome == EditorOutcome::Accepted) {
      CloseWithOk();
    } else if (outcome == EditorOutcome::Cancelled) {
      CloseWithCancel();
    } else {
      WriteScreen();
    }
  }

  RecordEditorType editor_;
};

}  // namespace editors
