/*
 * Tests ui::QtPrompts and ui::QtFileFilters against real Qt dialogs. Each prompt test first arms
 * OnNextModal and then makes the blocking call. The prompt's own modal loop runs the zero-interval
 * timer, which finds the shown window, checks and works it, and closes it so the call returns with
 * the answer under test. The order matters: armed after the call, nothing would close the window
 * and the test would wait. The file-dialog tests share a fixture that holds a temporary folder
 * with one existing file.
 */
#include "ui/qt_prompts.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "grab.h"

namespace {

// Runs act on the next modal window as soon as it is shown; a window that act leaves
// open is rejected, so a failing check never leaves a test waiting.
void OnNextModal(std::function<void(QWidget&)> act) {
  // The timer has no parent. The deleteLater call in its handler frees it once the window has been
  // found.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* window = QApplication::activeModalWidget();
    // The timer can fire before the prompt is on screen, while the code under test is still
    // building it. Returning keeps the timer polling until a visible modal window exists.
    if (!window || !window->isVisible()) return;
    // Stopping before act runs ensures the handler acts on this one window only, even if act opens
    // or closes windows.
    timer->stop();
    timer->deleteLater();
    act(*window);
    // done(Rejected) ends the dialog's exec loop, so the prompt call returns even when a failed
    // check skipped the click.
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
  });
  timer->start();
}

// Gives the window as T, or null after a nonfatal failure that names the window's real class. Each
// caller returns early on null.
template <typename T>
T* As(QWidget& window) {
  T* widget = qobject_cast<T*>(&window);
  EXPECT_NE(widget, nullptr) << "the modal window is a " << window.metaObject()->className();
  return widget;
}

// The expectations require these behaviours. A description that already carries a parenthesised
// pattern is kept as is. A bare description gets " (pattern)" appended, with ";" in the pattern
// turned into a space. A missing closing "|" changes nothing, and an empty filter gives an empty
// list.
TEST(QtFileFilters, DescriptionPatternPairs) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"Text File(*.txt)|*.txt|", {"Text File(*.txt)"}},
      {"Limnova Files (*.lvc)|*.lvc|", {"Limnova Files (*.lvc)"}},
      {"Limnova XLS Files (*.xlsx)|*.xlsx", {"Limnova XLS Files (*.xlsx)"}},  // no closing "|"
      {"Workbooks|*.xlsx|All Files|*.*|", {"Workbooks (*.xlsx)", "All Files (*.*)"}},
      {"Cases|*.lvc;*.lvx|", {"Cases (*.lvc *.lvx)"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::QtFileFilters(c.filter), c.expected) << c.filter;
  }
}

// Return on a yes-no box must give Yes, and Escape must give No. An Ok box must give Ok for either
// key. Each case also checks the title, text, icon and buttons that Message set.
TEST(QtPrompts, MessageBoxButtonsIconsAndAnswers) {
  struct Case {
    const char* name;
    ui::Buttons buttons;
    ui::Icon icon;
    QMessageBox::Icon qtIcon;
    const char* press;  // "yes" or "no" clicks that button, else the key pressed
    Qt::Key key;
    ui::Answer expected;
  };
  const std::vector<Case> cases = {
      {"question_yes", ui::Buttons::YesNo, ui::Icon::None, QMessageBox::NoIcon, "yes", Qt::Key_unknown,
       ui::Answer::Yes},
      {"question_no", ui::Buttons::YesNo, ui::Icon::None, QMessageBox::NoIcon, "no", Qt::Key_unknown, ui::Answer::No},
      {"question_return", ui::Buttons::YesNo, ui::Icon::None, QMessageBox::NoIcon, "key", Qt::Key_Return,
       ui::Answer::Yes},
      {"question_escape", ui::Buttons::YesNo, ui::Icon::Question, QMessageBox::Question, "key", Qt::Key_Escape,
       ui::Answer::No},
      {"refusal", ui::Buttons::Ok, ui::Icon::Exclamation, QMessageBox::Warning, "key", Qt::Key_Return, ui::Answer::Ok},
      {"information", ui::Buttons::Ok, ui::Icon::Information, QMessageBox::Information, "key", Qt::Key_Escape,
       ui::Answer::Ok},
      {"critical", ui::Buttons::Ok, ui::Icon::Critical, QMessageBox::Critical, "key", Qt::Key_Return, ui::Answer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::QtPrompts prompts;
    // Armed before Message, because Message does not return until the box is closed.
    OnNextModal([&](QWidget& window) {
      QMessageBox* box = As<QMessageBox>(window);
      if (!box) return;
      EXPECT_EQ(box->windowTitle(), "Limnova");
      EXPECT_EQ(box->text(), "File: <a>.lvc already exists, overwrite?");
      // Plain text makes "<a>" show literally instead of being read as rich-text markup, which is
      // why the text contains it.
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->icon(), c.qtIcon);
      EXPECT_EQ(box->standardButtons(), c.buttons == ui::Buttons::Ok ? QMessageBox::StandardButtons(QMessageBox::Ok)
                                                                     : QMessageBox::Yes | QMessageBox::No);
      ui::test::Grab(*box, std::string("message_box_") + c.name);
      const std::string press = c.press;
      if (press == "yes" || press == "no") {
        box->button(press == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
      } else {
        QTest::keyClick(box, c.key);
      }
    });
    // The box is answered by the handler above, inside this call.
    EXPECT_EQ(prompts.Message("File: <a>.lvc already exists, overwrite?", c.buttons, c.icon, "Limnova"), c.expected);
  }
}

// The Quit question's box leaves room for its title in a larger bold title-bar font and
// for the bar's icon and three buttons, so no window manager cuts it.
TEST(QtPrompts, MessageBoxIsWideEnoughForItsTitle) {
  ui::QtPrompts prompts;
  int width = 0;
  int needed = 0;
  OnNextModal([&](QWidget& window) {
    QFont title = window.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    // The title font is the window font made bold and 1.25 times larger. To the title's width this
    // adds seven line heights of the window font, as room for the bar's icon and three buttons.
    needed = QFontMetrics(title).horizontalAdvance("End Program") + 7 * QFontMetrics(window.font()).height();
    width = window.width();
    ui::test::Grab(window, "message_box_quit");
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  EXPECT_EQ(prompts.Message("Quit?", ui::Buttons::YesNo, ui::Icon::Question, "End Program"), ui::Answer::No);
  // A positive value shows that the handler really measured something, so the width check below is
  // not passed against a zero.
  EXPECT_GT(needed, 0);
  EXPECT_GE(width, needed);
}

TEST(QtPrompts, InputBoxGivesTheTextOrNothing) {
  // Both passes type "12". The reject pass shows that Cancel gives nothing even after the text was
  // changed.
  for (const bool accept : {true, false}) {
    ui::QtPrompts prompts;
    OnNextModal([&](QWidget& window) {
      QInputDialog* box = As<QInputDialog>(window);
      if (!box) return;
      EXPECT_EQ(box->windowTitle(), "New Case");
      EXPECT_EQ(box->labelText(), "Number of Segments?");
      EXPECT_EQ(box->textValue(), "1");
      box->setTextValue("12");
      if (accept) {
        ui::test::Grab(*box, "input_box");
        box->accept();
      } else {
        box->reject();
      }
    });
    // "1" is the initial text, checked by the handler before it is replaced.
    const std::optional<std::string> answer = prompts.Input("Number of Segments?", "New Case", "1");
    if (accept) {
      EXPECT_EQ(answer, "12");
    } else {
      EXPECT_EQ(answer, std::nullopt);
    }
  }
}

class QtPromptsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Writes one byte so lake.lvc exists. The open dialog in ExistingFile mode needs a real file,
    // and the save test proposes an existing name.
    std::ofstream(Folder() + "/lake.lvc") << "x";
  }
  // The real path: the dialog reports the folder with links resolved.
  std::string Folder() const { return QDir(temp_.path()).canonicalPath().toStdString(); }

  // QTemporaryDir deletes the folder and its files when the fixture is destroyed.
  QTemporaryDir temp_;
};

// filterIndex 2 must select the second filter, "All Files (*.*)", so the index counts from 1. The
// bare "All Files" description comes out as "All Files (*.*)".
TEST_F(QtPromptsFiles, OpenDialogShowsTheFiltersAndStartsOnTheChosenOne) {
  ui::QtPrompts prompts;
  const std::string chosen = Folder() + "/lake.lvc";
  OnNextModal([&](QWidget& window) {
    QFileDialog* box = As<QFileDialog>(window);
    if (!box) return;
    EXPECT_EQ(box->windowTitle(), "Open Case File");
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(box->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(box->nameFilters(), QStringList({"Limnova Files (*.lvc)", "All Files (*.*)"}));
    EXPECT_EQ(box->selectedNameFilter(), "All Files (*.*)");
    EXPECT_EQ(box->directory().absolutePath().toStdString(), Folder());
    ui::test::Grab(*box, "file_dialog_open");
    box->selectFile(QString::fromStdString(chosen));
    // QFileDialog's accept override is protected, so it is called through QDialog's public accept.
    // Virtual dispatch still runs the file dialog's own version, which checks the chosen file.
    static_cast<QDialog*>(box)->accept();  // the file dialog's own check runs
  });
  ui::FileDialog dialog;
  dialog.title = "Open Case File";
  dialog.fileName = "*.lvc";
  dialog.folder = Folder();
  dialog.filter = "Limnova Files (*.lvc)|*.lvc|All Files|*.*|";
  dialog.filterIndex = 2;
  EXPECT_EQ(prompts.OpenFile(dialog), chosen);
}

// filterIndex is left at its default, which must select the only filter.
TEST_F(QtPromptsFiles, SaveDialogProposesTheNameAndLeavesTheOverwriteQuestionToTheCommand) {
  ui::QtPrompts prompts;
  const std::string proposed = Folder() + "/lake.lvc";  // exists: no question from the dialog
  OnNextModal([&](QWidget& window) {
    QFileDialog* box = As<QFileDialog>(window);
    if (!box) return;
    EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
    // With this option set, the dialog asks no overwrite question of its own about the existing
    // lake.lvc. The caller has to ask it.
    EXPECT_TRUE(box->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(box->selectedNameFilter(), "Limnova Version 6 Files (*.lvc)");
    ASSERT_EQ(box->selectedFiles().size(), 1);
    EXPECT_EQ(box->selectedFiles().front().toStdString(), proposed);
    ui::test::Grab(*box, "file_dialog_save");
    static_cast<QDialog*>(box)->accept();
  });
  ui::FileDialog dialog;
  dialog.title = "Save Case As";
  dialog.fileName = proposed;
  dialog.filter = "Limnova Version 6 Files (*.lvc)|*.lvc|";
  EXPECT_EQ(prompts.SaveFile(dialog), proposed);
}

// Rejecting the save dialog must give nothing rather than the proposed "*.txt" name.
TEST_F(QtPromptsFiles, CancelGivesNothing) {
  ui::QtPrompts prompts;
  OnNextModal([](QWidget& window) {
    if (auto* box = As<QFileDialog>(window)) box->reject();
  });
  ui::FileDialog dialog;
  dialog.fileName = "*.txt";
  dialog.folder = Folder();
  dialog.filter = "Text File(*.txt)|*.txt|";
  EXPECT_EQ(prompts.SaveFile(dialog), std::nullopt);
}

// RunModal passes on any done() code, here 7, not only Accepted or Rejected.
TEST(QtPrompts, RunModalGivesTheWindowsResult) {
  ui::QtPrompts prompts;
  QDialog dialog;
  dialog.setWindowTitle("Edit Segment Data");
  OnNextModal([&](QWidget& window) {
    // The modal window found must be the very object passed to RunModal.
    EXPECT_EQ(&window, &dialog);
    dialog.done(7);
  });
  EXPECT_EQ(prompts.RunModal(dialog), 7);
}

}  // namespace
