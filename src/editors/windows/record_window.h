#pragma once
// RecordWindow, the frame of the four record editor windows over their Qt-free editors:
// every user action reads the screen into the editor, makes one call and writes the
// screen back; a toolbar command that closes the window writes nothing.

#include <functional>
#include <utility>

#include "editors/windows/editor_frame.h"

namespace editors {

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
