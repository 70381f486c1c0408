/*
 * Tests the editor of inputs that apply to all segments. GlobalsWindow points the state directory
 * into a temporary folder and reads the chain case. It lets a test change that case, marks the
 * results valid, copies the whole CaseData and opens the window, then clears the host's events.
 * Boxes txtGlobal_0 to txtGlobal_17 hold the numeric inputs and the title, and txtGlobal_18 holds
 * the notes. The tests drive them by keyboard and mouse, answer scripted prompts, and compare the
 * case with the copy to see what OK, Cancel, Undo and Clear store.
 */
#include "editors/windows/frm_globals.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grab.h"
#include "listing_fixture.h"
#include "locale_scope.h"
#include "scripted_prompts.h"
#include "temporary_folder.h"
#include "test_program.h"
#include "toolbar_test.h"
#include "ui/help_context.h"

namespace {

using casemodel::CaseData;
using editors::frmGlobals;

// The chain case with its notes, and the editor open over it.
struct GlobalsWindow {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  ui::ScriptedPrompts prompts;
  std::vector<int> helpTopics;
  CaseData atOpening;
  std::unique_ptr<frmGlobals> window;

  // prepare changes the case before the window opens.
  explicit GlobalsWindow(const std::function<void(casemodel::Program&)>& prepare = {}) {
    // The program's state directory lies inside this test's own temporary folder.
    tp->run.stateDirectory = folder.path() + "/";
    listingtest::ReadFixtureCase(*tp, "chain.lvc");
    // A fixed case path, which the Undo test expects to find unchanged.
    tp->run.caseFile = "/cases/chain.lvc";
    if (prepare) prepare(*tp);
    tp->resultsValid = 1;
    atOpening = tp->caseData;
    window = std::make_unique<frmGlobals>(*tp, prompts, [this](int topic) { helpTopics.push_back(topic); });
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Events from opening are dropped, so later checks see only those caused by the edits.
    tp.host.Clear();
  }

  QLineEdit* Box(int index) {
    auto* box = window->findChild<QLineEdit*>("txtGlobal_" + QString::number(index));
    EXPECT_TRUE(box) << "box " << index;
    return box;
  }
  QPlainTextEdit* Notes() { return window->findChild<QPlainTextEdit*>("txtGlobal_18"); }
  void Type(int index, const QString& text) {
    QLineEdit* box = Box(index);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // Types lines into the notes box, each ended with the Return key but the last.
  void TypeNotes(const std::vector<QString>& lines) {
    Notes()->setFocus();
    Notes()->selectAll();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Return goes only between lines, so n lines give n - 1 breaks and no empty line at the end.
      if (i > 0) QTest::keyClick(Notes(), Qt::Key_Return);
      QTest::keyClicks(Notes(), lines[i]);
    }
  }
  void Click(const QString& caption) { testsupport::TriggerButton(*window, caption); }
  // The period question, answered with OK or Cancel.
  void ExpectPeriodQuestion(bool ok) {
    // The question is a modal dialog that the prompts route to this handler. The handler checks
    // its wording, presses OK or Cancel and returns the dialog's result to the window as its
    // answer.
    prompts.ExpectModal("Averaging Period Changed", [ok](QDialog& question) {
      EXPECT_EQ(question.findChild<QLabel*>("lblQuestion")->text(),
                "Remember that Precipitation, Evaporation, and Storage Are PER AVERAGING PERIOD");
      auto* buttons = question.findChild<QDialogButtonBox*>("buttons");
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      return question.result();
    });
  }
  bool Closed(int result) { return !window->isVisible() && window->result() == result; }
};

TEST(frmGlobals, ShowsTheCaseWithItsCaptionsAndTips) {
  GlobalsWindow w;
  EXPECT_EQ(w.window->windowTitle(), "Edit Inputs Applying to All Segments");
  EXPECT_EQ(ui::HelpContext(*w.window), 2);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"Clear", "Clear all values"},
      {"Undo", "Restore initial values"},
      {"Help", "Get Help"},
      {"Cancel", "Return to menu without saving edits"},
      {"OK", "Save edits & return to menu"},
  };
  EXPECT_EQ(testsupport::ToolbarTexts(*w.window), buttons);
  EXPECT_EQ(w.Box(0)->text(), "1");
  EXPECT_EQ(w.Box(1)->text(), "0.9");
  EXPECT_EQ(w.Box(5)->text(), "-0.1");
  EXPECT_EQ(w.Box(17)->text().toStdString(), w.atOpening.title);
  EXPECT_EQ(w.Box(5)->toolTip(), "Increase in Water Surface Elevation (m)");
  EXPECT_EQ(w.Box(16)->toolTip(), "CV of Atmospheric Conservative Substance Load");
  EXPECT_EQ(w.Notes()->toolTip(), "User Notes");
  // Ten lines, each ended: eleven blocks, the last one empty.
  EXPECT_EQ(w.Notes()->document()->blockCount(), 11);
  EXPECT_EQ(w.Notes()->document()->findBlockByNumber(0).text().toStdString(), w.atOpening.notes[1]);
  EXPECT_EQ(w.window->findChild<QLabel*>("lblLoads")->text(), "Atmospheric Loads (mg/m2-yr)");
  ui::test::Grab(*w.window, "frmGlobals");

  // A resizable window whose notes take the room it gains.
  const QSize notes = w.Notes()->size();
  // All the width and height the window gains must go to the notes box.
  w.window->resize(w.window->size() + QSize(120, 90));
  EXPECT_EQ(w.Notes()->size(), notes + QSize(120, 90));

  w.Click("Help");
  EXPECT_EQ(w.helpTopics, std::vector<int>{2});
}

// The window opens wide enough for the title and the longest note line and high enough
// for the ten note lines; where the screen is too small for that, it fills the screen's
// free area and no more; either way it lies on screen.
TEST(frmGlobals, OpensAtASizeThatShowsTitleAndNotesOnScreen) {
  struct Case {
    const char* label;
    int noteLength;
    bool fits;
  };
  // Thirty M's fit beside any screen's edge. Four hundred do not, so the window must stop at the
  // screen's free area.
  for (const Case& c : {Case{"short notes", 30, true}, Case{"a note too long for any screen", 400, false}}) {
    SCOPED_TRACE(c.label);
    GlobalsWindow w([&](casemodel::Program& program) {
      program.caseData.title = "Kestrel Valley Reservoir - Default Case (Average Year)";
      for (int n = 1; n <= casemodel::NoteLines; ++n) program.caseData.notes[n] = std::string(c.noteLength, 'M');
    });
    // A short wait lets pending events run before the geometry is read.
    QTest::qWait(20);
    const QRect free = w.window->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(w.window->frameGeometry())) << w.window->frameGeometry().width();
    QLineEdit* title = w.Box(17);
    EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
    const QFontMetrics font = w.Notes()->fontMetrics();
    const QWidget* page = w.Notes()->viewport();
    EXPECT_GE(page->height(), casemodel::NoteLines * font.lineSpacing());
    const int noteWidth = font.horizontalAdvance(QString(c.noteLength, 'M'));
    if (c.fits) {
      EXPECT_GE(page->width(), noteWidth);
      ui::test::Grab(*w.window, "frmGlobals_opening_size");
    } else {
      EXPECT_LT(page->width(), noteWidth);
      // Filling the free area means a window width within 40 pixels of it.
      EXPECT_GE(w.window->width(), free.width() - 40);
    }
  }
}

TEST(frmGlobals, TheMouseOverABoxOrTheNotesShowsItsDefinition) {
  GlobalsWindow w;
  auto* label = w.window->findChild<QLabel*>("lblDefinitions");
  QTest::mouseMove(w.Notes()->viewport(), QPoint(20, 20));
  EXPECT_EQ(label->text(), "User Notes");
  QTest::mouseMove(w.Box(7), QPoint(5, 5));
  EXPECT_EQ(label->text(), "Atmospheric Load of Total P (mg/m2-yr)");
  // The bottom-right corner lies over neither a box nor the notes, so the label empties.
  QTest::mouseMove(w.window.get(), QPoint(w.window->width() - 2, w.window->height() - 2));
  EXPECT_EQ(label->text(), "");
  w.Type(7, "4");
  EXPECT_EQ(label->text(), "") << "typing leaves the label to the mouse";
}

TEST(frmGlobals, CancelAtThePeriodQuestionKeepsTheNewPeriodAndTheWindow) {
  GlobalsWindow w;
  // Period 1 becomes 2, so OK asks the period question. Cancel at it keeps the window open with
  // the new period already stored, but not box 1's 5, and the results stay valid.
  w.Type(0, "2");
  w.Type(1, "5");
  w.ExpectPeriodQuestion(false);
  w.Click("OK");
  w.prompts.Verify();
  EXPECT_TRUE(w.window->isVisible());
  CaseData expected = w.atOpening;
  expected.globalInputs[1].mean = 2;
  EXPECT_EQ(w.tp->caseData, expected);
  EXPECT_EQ(w.tp->resultsValid, 1);

  // The question comes again at every OK while the period differs from the opening's.
  w.ExpectPeriodQuestion(true);
  w.Click("OK");
  w.prompts.Verify();
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.globalInputs[2].mean, 5.0f);
  EXPECT_EQ(w.tp->resultsValid, 0);
}

TEST(frmGlobals, ClearEmptiesTheBoxesOnlyAfterYes) {
  GlobalsWindow w;
  w.prompts.ExpectMessage("Clear All Values?", ui::Answer::No);
  w.Click("Clear");
  w.prompts.Verify();
  EXPECT_EQ(w.Box(1)->text(), "0.9");

  w.prompts.ExpectMessage("Clear All Values?", ui::Answer::Yes);
  w.Click("Clear");
  w.prompts.Verify();
  // After Yes the period stays 1, boxes 1 to 16 read 0, and the title and notes are empty.
  EXPECT_EQ(w.Box(0)->text(), "1");
  for (int box = 1; box <= 16; ++box) EXPECT_EQ(w.Box(box)->text(), "0") << "box " << box;
  EXPECT_EQ(w.Box(17)->text(), "");
  EXPECT_EQ(w.Notes()->toPlainText(), "");
  EXPECT_EQ(w.tp->caseData, w.atOpening) << "Clear changes the boxes only";

  w.Click("OK");  // the period was 1: no question
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.title, "");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(w.tp->caseData.notes[n], "");
}

TEST(frmGlobals, OnlyTheMeanStorageIncreaseTakesANegativeNumber) {
  GlobalsWindow w;
  // Box 5 takes a negative and box 1 refuses the whole of -0.5. Box 6 keeps a lone minus but
  // refuses -5, and 0.2 replaces it before OK. Box 1 left empty stores 0.
  w.Type(5, "-0.5");
  EXPECT_EQ(w.Box(5)->text(), "-0.5");
  w.Type(1, "-0.5");
  EXPECT_EQ(w.Box(1)->text(), "");
  w.Type(6, "-");
  EXPECT_EQ(w.Box(6)->text(), "-");
  w.Type(6, "-5");
  EXPECT_EQ(w.Box(6)->text(), "");
  w.Type(6, "0.2");
  w.Click("OK");
  EXPECT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.globalInputs[casemodel::StorageGain].mean, -0.5f);
  EXPECT_EQ(w.tp->caseData.globalInputs[casemodel::PrecipitationDepth].mean, 0.0f);
}

// Typed notes of up to ten lines become the note lines; more get the box, and the window
// stays open with the text as typed, storing nothing.
TEST(frmGlobals, TypedNotesBecomeNoteLinesOrGetTheBox) {
  // Three and ten lines are within the limit; twelve are past it.
  for (const int typed : {3, 10, 12}) {
    SCOPED_TRACE(std::to_string(typed) + " lines");
    GlobalsWindow w;
    std::vector<QString> lines;
    for (int n = 1; n <= typed; ++n) lines.push_back(QString("line %1").arg(n));
    w.TypeNotes(lines);
    ASSERT_FALSE(w.Notes()->toPlainText().contains('\r')) << "the box gives LF alone";
    if (typed > 10) {
      const QString asTyped = w.Notes()->toPlainText();
      w.prompts.ExpectMessage("Notes Hold 10 Lines: Shorten the Text to 10 Lines");
      w.Click("OK");
      w.prompts.Verify();
      EXPECT_TRUE(w.window->isVisible());
      EXPECT_EQ(w.Notes()->toPlainText(), asTyped);
      // A refused OK stores nothing and leaves the results valid.
      EXPECT_EQ(w.tp->caseData, w.atOpening);
      EXPECT_EQ(w.tp->resultsValid, 1);
      continue;
    }
    w.Click("OK");
    ASSERT_TRUE(w.Closed(QDialog::Accepted));
    for (int n = 1; n <= 10; ++n) {
      // Note lines past those typed are stored empty.
      const std::string expected = n <= typed ? "line " + std::to_string(n) : "";
      EXPECT_EQ(w.tp->caseData.notes[n], expected) << "note " << n;
    }
  }
}

// The shown notes end each of the ten lines, so Ctrl+End lands on an eleventh: what is
// typed there gets the box; deleted again, and with empty lines left there, OK stores.
TEST(frmGlobals, TextTypedAfterCtrlEndGetsTheBox) {
  GlobalsWindow w;
  w.Notes()->setFocus();
  QTest::keyClick(w.Notes(), Qt::Key_End, Qt::ControlModifier);
  const QString typed = "two more";
  QTest::keyClicks(w.Notes(), typed);
  QTest::keyClick(w.Notes(), Qt::Key_Return);
  QTest::keyClicks(w.Notes(), "lines");
  w.prompts.ExpectMessage("Notes Hold 10 Lines: Shorten the Text to 10 Lines");
  w.Click("OK");
  w.prompts.Verify();
  ASSERT_FALSE(w.prompts.Transcript().empty());
  EXPECT_EQ(w.prompts.Transcript().back(),
            "message [ok, exclamation, \"\"] Notes Hold 10 Lines: Shorten the Text to 10 Lines -> ok");
  ASSERT_TRUE(w.window->isVisible());
  // The text stays as typed and the focus goes back to the notes.
  EXPECT_TRUE(w.Notes()->toPlainText().endsWith("\ntwo more\nlines"));
  EXPECT_TRUE(w.Notes()->hasFocus());
  EXPECT_EQ(w.tp->caseData, w.atOpening);
  ui::test::Grab(*w.window, "frmGlobals_notes_past_line_10");

  // Fourteen backspaces remove "lines" (5), its break (1) and "two more" (8), leaving the opening
  // text. Return then adds a second empty line past the tenth, which OK still accepts.
  for (int n = 0; n < typed.size() + 6; ++n) QTest::keyClick(w.Notes(), Qt::Key_Backspace);
  QTest::keyClick(w.Notes(), Qt::Key_Return);
  w.Click("OK");
  ASSERT_TRUE(w.Closed(QDialog::Accepted));
  EXPECT_EQ(w.tp->caseData.notes, w.atOpening.notes);
}

// The numbers too come back as they were, in a decimal-comma locale as well.
TEST(frmGlobals, OkWithoutAChangeKeepsTitleAndNotes) {
  // The scope is held across both runs, since setDefault below changes the process-wide default
  // locale.
  const testsupport::LocaleScope scope;
  for (const QLocale& locale :
       {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    GlobalsWindow w([](casemodel::Program& program) {
      // Leading spaces, a non-breaking space and empty lines before the last note must all come
      // back unchanged through the boxes.
      program.caseData.notes = {};
      program.caseData.notes[2] = "  indented, after an empty line";
      program.caseData.notes[3] = "non\u00a0breaking space";
      program.caseData.notes[10] = "last";
    });
    w.Click("OK");
    ASSERT_TRUE(w.Closed(QDialog::Accepted));
    EXPECT_EQ(w.tp->caseData, w.atOpening);
  }
}

TEST(frmGlobals, UndoAndCancelBringBackTheCaseAtOpening) {
  GlobalsWindow w;
  w.Type(0, "3");
  w.Type(9, "12");
  w.Type(17, "changed title");
  w.TypeNotes({"changed"});
  w.ExpectPeriodQuestion(false);
  w.Click("OK");
  w.prompts.Verify();
  // Cancel at the question has already stored period 3, so the case differs from its copy.
  ASSERT_NE(w.tp->caseData, w.atOpening);

  // Undo restores the case itself as well as the boxes, and leaves the case file path unchanged.
  w.Click("Undo");
  EXPECT_EQ(w.tp->caseData, w.atOpening);
  EXPECT_EQ(w.tp->run.caseFile, "/cases/chain.lvc");
  EXPECT_EQ(w.Box(0)->text(), "1");
  EXPECT_EQ(w.Box(17)->text().toStdString(), w.atOpening.title);
  EXPECT_TRUE(w.window->isVisible());

  w.Type(0, "3");
  w.ExpectPeriodQuestion(false);
  w.Click("OK");
  // Results made valid again; Cancel must bring back the opening case and still leave the results
  // invalid.
  w.tp->resultsValid = 1;
  w.Click("Cancel");
  EXPECT_TRUE(w.Closed(QDialog::Rejected));
  EXPECT_EQ(w.tp->caseData, w.atOpening);
  EXPECT_EQ(w.tp->resultsValid, 0);
}

TEST(frmGlobals, AnEmptiedPeriodIsRefusedAsZero) {
  GlobalsWindow w;
  w.Box(0)->setFocus();
  w.Box(0)->selectAll();
  // Emptying the period box leaves it empty only while it has focus; once the focus moves on, it
  // reads 0.
  QTest::keyClick(w.Box(0), Qt::Key_Backspace);
  EXPECT_EQ(w.Box(0)->text(), "");
  w.Box(1)->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Box(1)->hasFocus(); }));
  EXPECT_EQ(w.Box(0)->text(), "0");
  // 0 differs from the opening period, so the question comes first. OK at it then meets the
  // refusal, with period 0 already stored and the window still open.
  w.ExpectPeriodQuestion(true);
  w.prompts.ExpectMessage("Averaging period must be > 0");
  w.Click("OK");
  w.prompts.Verify();
  EXPECT_TRUE(w.window->isVisible());
  EXPECT_EQ(w.tp->caseData.globalInputs[1].mean, 0.0f);
}

TEST(frmGlobals, ADecimalCommaLocaleShowsAndStoresTheSameNumbers) {
  const testsupport::LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
  GlobalsWindow w;
  // A decimal-comma locale shows the same values with a comma, keeping the minus sign.
  EXPECT_EQ(w.Box(1)->text(), "0,9");
  EXPECT_EQ(w.Box(5)->text(), "-0,1");
  w.Type(3, "1,25");
  EXPECT_EQ(w.Box(3)->text(), "1,25");
  w.Click("OK");
  ASSERT_TRUE(w.Closed(QDialog::Accepted));
  CaseData expected = w.atOpening;
  expected.globalInputs[casemodel::EvaporationDepth].mean = 1.25f;
  EXPECT_EQ(w.tp->caseData, expected);
}

TEST(frmGlobals, TheCallerShowsItThroughThePrompts) {
  testsupport::TemporaryFolder folder;
  testsupport::TestProgram tp;
  tp->run.stateDirectory = folder.path() + "/";
  ui::ScriptedPrompts prompts;
  // The window is never shown directly: RunModal hands it to the prompts, whose handler triggers
  // OK on Toolbar1 and returns the result.
  frmGlobals window(*tp, prompts, [](int) {});
  prompts.ExpectModal("Edit Inputs Applying to All Segments", [](QDialog& editor) {
    for (QAction* action : editor.findChild<QToolBar*>("Toolbar1")->actions()) {
      if (action->text() == "OK") action->trigger();
    }
    return editor.result();
  });
  EXPECT_EQ(prompts.RunModal(window), QDialog::Accepted);
}

}  // namespace
