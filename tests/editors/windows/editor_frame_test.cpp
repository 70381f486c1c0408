/*
 * Tests the shared editor frame through a small subclass that places one box of each kind, a
 * caption and a list, and records every toolbar command that reaches it. Each test builds a Frame,
 * which shows the editor over a WindowProgram and waits until the window is active. It then drives
 * the editor with Qt Test key and mouse events. Help requests land in the program's helpTopics,
 * and questions and messages land in its scripted prompts. The checks cover the toolbar, box entry
 * filtering, the definition label, list filling, closing, fixed versus resizable layouts and
 * locale-aware number reading.
 */
#include "editors/windows/editor_frame.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "locale_scope.h"
#include "ui/help_context.h"
#include "ui/twips.h"

namespace {

using editors::BoxKind;
using editors::EditorFrame;
using editors::FrameLayout;

// The frame with one box of every kind, a caption and a list, recording its commands.
class TestEditor final : public EditorFrame {
 public:
  // Every vertical position is in twips and is offset from BodyTopTwips(). FinishLayout is called
  // last, after every control is placed, with an overall size of 5400 by top + 2600 twips.
  TestEditor(casemodel::Program& program, ui::Prompts& prompts, std::function<void(int)> help, FrameLayout layout)
      : EditorFrame(program, prompts, std::move(help), layout) {
    const int top = BodyTopTwips();
    ui::PlaceTwips(*DefinitionLabel(), 120, top + 120, 5000, 300);
    AddCaption(*this, "Caption:", 120, top + 600, 1800, 300, "caption");
    // The three box kinds differ in which text they let stand. NonNegative and Numeric filter
    // typed and shown text, while FreeText keeps anything, as TypedInputIsFiltered and
    // AShownTextPassesTheSameEntryTest check.
    nonNegative =
        AddBox(*this, "nonNegative", BoxKind::NonNegative, "Non-negative definition", 2000, top + 600, 1200, 315);
    numeric = AddBox(*this, "numeric", BoxKind::Numeric, "Numeric definition", 2000, top + 1000, 1200, 315);
    free = AddBox(*this, "free", BoxKind::FreeText, "Free definition", 2000, top + 1400, 2400, 315);
    list = AddList(*this, "list", "List tip", 2000, top + 1800, 2400, 330);
    FinishLayout(5400, top + 2600);
  }
  using EditorFrame::FillList;
  using EditorFrame::ShowBoxText;

  // Holds each caption that reached commandClicked, in click order. Help is answered by the frame
  // itself and never appears here.
  std::vector<std::string> commands;
  QLineEdit* nonNegative;
  QLineEdit* numeric;
  QLineEdit* free;
  QComboBox* list;

 protected:
  void commandClicked(const QString& caption) override { commands.push_back(caption.toStdString()); }
};

// The fixed flag selects a fixed-size dialog or a resizable window. The onChange flag makes a
// changed box text show its definition. Help topic 42 is what the toolbar's Help button and F1 on
// any box are expected to report.
FrameLayout TestLayout(bool fixed = true, bool onChange = false) {
  return FrameLayout{"frmTest", "Test Editor", 42,      {{"OK", "Keep"}, {"Help", "Get Help"}, {"Odd", "Odd tip"}},
                     fixed,     true,          onChange};
}

// The member w is declared before editor, so it is constructed first and destroyed last. This
// keeps the program and prompts that the editor refers to alive for the editor's whole lifetime.
struct Frame {
  editortest::WindowProgram w;
  TestEditor editor;
  explicit Frame(FrameLayout layout = TestLayout()) : editor(*w.p, w.prompts, w.Help(), std::move(layout)) {
    editor.show();
    editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
  }
  QString Definition() { return editor.DefinitionLabel()->text(); }
};

// Help goes to the help callback with the layout's topic and never reaches commandClicked, while
// Odd and OK do, in click order.
TEST(EditorFrame, ToolbarHelpAndF1) {
  Frame f;
  EXPECT_EQ(f.editor.windowTitle(), "Test Editor");
  EXPECT_EQ(f.editor.objectName(), "frmTest");
  using Texts = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(editortest::ToolbarTexts(f.editor), (Texts{{"OK", "Keep"}, {"Help", "Get Help"}, {"Odd", "Odd tip"}}));
  editortest::Click(f.editor, "Help");
  editortest::Click(f.editor, "Odd");
  editortest::Click(f.editor, "OK");
  EXPECT_EQ(f.w.helpTopics, std::vector<int>{42});
  EXPECT_EQ(f.editor.commands, (std::vector<std::string>{"Odd", "OK"}));  // Help never reaches the editor
  // Every box and the list carry the layout's help topic, so F1 on them asks for topic 42.
  EXPECT_EQ(ui::HelpForHelpKey(f.editor.numeric).topic, 42);
  EXPECT_EQ(ui::HelpForHelpKey(f.editor.list).topic, 42);
  ui::test::Grab(f.editor, "editor_frame");
}

// The scripted answers are consumed in order. Ask returns true only for a Yes answer. Refuse shows
// an exclamation icon and Tell shows none, and both use an OK button and an empty title.
TEST(EditorFrame, QuestionsRefusalsAndMessagesThroughThePrompts) {
  Frame f;
  f.w.prompts.ExpectMessage("Go on?", ui::Answer::Yes)
      .ExpectMessage("Stop?", ui::Answer::No)
      .ExpectMessage("Refused")
      .ExpectMessage("Told");
  EXPECT_TRUE(f.editor.Ask("Go on?"));
  EXPECT_FALSE(f.editor.Ask("Stop?"));
  f.editor.Refuse("Refused");
  f.editor.Tell("Told");
  const std::vector<std::string> transcript = {
      "message [yes-no, no icon, \"\"] Go on? -> yes",
      "message [yes-no, no icon, \"\"] Stop? -> no",
      "message [ok, exclamation, \"\"] Refused -> ok",
      "message [ok, no icon, \"\"] Told -> ok",
  };
  EXPECT_EQ(f.w.prompts.Transcript(), transcript);
}

// The filter empties the whole box rather than dropping the last key. For example, "-5" in a
// NonNegative box becomes "", and then "0" on Tab. A lone "-" or an unfinished "1e" is left
// standing.
TEST(EditorFrame, TypedInputIsFilteredAndAnEmptyBoxBecomesZeroOnLeaving) {
  struct Case {
    const char* box;
    const char* keys;
    const char* afterTyping;
    const char* afterLeaving;
  };
  const std::vector<Case> cases = {
      {"nonNegative", "-", "-", "-"},
      {"nonNegative", "-5", "", "0"},
      {"nonNegative", "12a", "", "0"},
      {"nonNegative", "1e30", "1e30", "1e30"},  // "1e" stands while the exponent is typed
      {"nonNegative", "1ea", "", "0"},
      {"nonNegative", ".5", ".5", ".5"},
      {"numeric", "-5", "-5", "-5"},
      {"numeric", "-.", "", "0"},
      {"free", "-5a", "-5a", "-5a"},
      {"free", "", "", ""},
  };
  // A fresh Frame per case keeps one case's text from leaking into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.keys + "\"");
    Frame f;
    auto* box = editortest::Child<QLineEdit>(f.editor, c.box);
    box->setFocus(Qt::MouseFocusReason);
    // The box must really hold the focus, so that the Tab below is a genuine focus change that
    // triggers the leave handling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    QTest::keyClicks(box, c.keys);
    EXPECT_EQ(box->text().toStdString(), c.afterTyping);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text().toStdString(), c.afterLeaving);
  }
}

// Shown text goes through the same entry test as typed text: "-2" is emptied in a NonNegative box
// but kept in Numeric and FreeText boxes. Showing the same text a second time returns false.
TEST(EditorFrame, AShownTextPassesTheSameEntryTest) {
  Frame f;
  EXPECT_TRUE(f.editor.ShowBoxText(*f.editor.nonNegative, "-2"));
  EXPECT_EQ(f.editor.nonNegative->text(), "");
  EXPECT_TRUE(f.editor.ShowBoxText(*f.editor.numeric, "-2"));
  EXPECT_EQ(f.editor.numeric->text(), "-2");
  EXPECT_FALSE(f.editor.ShowBoxText(*f.editor.numeric, "-2"));
  EXPECT_TRUE(f.editor.ShowBoxText(*f.editor.free, "-2"));
  EXPECT_EQ(f.editor.free->text(), "-2");
}

// Hovering a box shows its definition, and hovering the bare frame corner clears the label. With
// onChange off, a ShowBoxText call leaves the label alone.
TEST(EditorFrame, TheDefinitionLabelFollowsTheMouse) {
  Frame f;
  QTest::mouseMove(f.editor.numeric, QPoint(5, 5));
  EXPECT_EQ(f.Definition(), "Numeric definition");
  // A caption and a list are no background: the label stays.
  QTest::mouseMove(editortest::Child<QLabel>(f.editor, "caption"), QPoint(3, 3));
  EXPECT_EQ(f.Definition(), "Numeric definition");
  QTest::mouseMove(f.editor.free, QPoint(5, 5));
  EXPECT_EQ(f.Definition(), "Free definition");
  QTest::mouseMove(&f.editor, QPoint(f.editor.width() - 3, f.editor.height() - 3));
  EXPECT_EQ(f.Definition(), "");
  // A changed text does not touch the label unless the editor asks for it.
  f.editor.ShowBoxText(*f.editor.nonNegative, "5");
  EXPECT_EQ(f.Definition(), "");
}

// With onChange on, a changed text, whether shown or typed, puts that box's definition in the
// label.
TEST(EditorFrame, ChangesShowTheDefinitionWhereTheEditorAsks) {
  Frame f(TestLayout(true, true));
  f.editor.ShowBoxText(*f.editor.free, "new");
  EXPECT_EQ(f.Definition(), "Free definition");
  f.editor.ShowBoxText(*f.editor.free, "new");  // no change, no label
  f.editor.numeric->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f.editor.numeric, "3");
  EXPECT_EQ(f.Definition(), "Numeric definition");
}

// An index past the end leaves no entry selected (index -1). Filling emits no activated signal;
// only the user's own key press does.
TEST(EditorFrame, ListsAreFilledWithoutSignalsAndAMissingPositionLeavesNone) {
  Frame f;
  int activations = 0;
  QObject::connect(f.editor.list, &QComboBox::activated, [&] { ++activations; });
  f.editor.FillList(*f.editor.list, {"00 a", "01 b"}, 1);
  EXPECT_EQ(f.editor.list->currentIndex(), 1);
  f.editor.FillList(*f.editor.list, {"00 a", "01 b"}, 5);
  EXPECT_EQ(f.editor.list->currentIndex(), -1);
  EXPECT_EQ(activations, 0);
  f.editor.list->setFocus();
  QTest::keyClick(f.editor.list, Qt::Key_Down);  // the user's own choice
  EXPECT_EQ(activations, 1);
}

// Escape is ignored. The close box rejects the dialog without sending any command.
TEST(EditorFrame, TheCloseBoxClosesWithoutACommandAndEscapeDoesNothing) {
  Frame f;
  QTest::keyClick(&f.editor, Qt::Key_Escape);
  EXPECT_TRUE(f.editor.isVisible());
  f.editor.close();
  EXPECT_FALSE(f.editor.isVisible());
  EXPECT_EQ(f.editor.result(), QDialog::Rejected);
  EXPECT_TRUE(f.editor.commands.empty());
}

// A fixed layout pins the minimum size to the maximum and keeps only the close button, with the
// toolbar as wide as the window. A resizable layout has unequal minimum and maximum sizes and both
// min and max buttons.
TEST(EditorFrame, FixedDialogOrResizableWindow) {
  Frame fixed;
  EXPECT_EQ(fixed.editor.minimumSize(), fixed.editor.maximumSize());
  EXPECT_FALSE(fixed.editor.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(fixed.editor.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(fixed.editor.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(fixed.editor.Toolbar()->width(), fixed.editor.width());
  Frame resizable(TestLayout(false));
  EXPECT_NE(resizable.editor.minimumSize(), resizable.editor.maximumSize());
  EXPECT_TRUE(resizable.editor.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST(EditorFrame, BoxNumbersFollowTheUserLocale) {
  // The window's reader agrees with the plain one wherever "." is the separator.
  const std::vector<std::string> texts = {"",    ".",  "-",    "-5",    "0",   "12a", "1e5",    "1e",  "-.", " 5",
                                          "1,5", "+3", "1e39", "1e400", "inf", "nan", "2.5E-3", "- 5", "+-3"};
  // Under the default test locale, whose separator is checked to be "." below, the user reader
  // must agree with the plain reader on every edge case, including blanks, signs, overflow, inf
  // and nan.
  const editors::BoxLocale user = editors::UserBoxLocale();
  for (const std::string& text : texts) {
    EXPECT_EQ(user.read(text), editors::PlainBoxLocale().read(text)) << '"' << text << '"';
  }
  EXPECT_EQ(user.decimalPoint, ".");
  // The scope lasts until the end of the test. Under German, "," is the only decimal mark, so
  // "1.5" reads as nullopt, and ShowReal and StoreReal round-trip 2.5 through "2,5".
  const testsupport::LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
  const editors::BoxLocale german = editors::UserBoxLocale();
  EXPECT_EQ(german.decimalPoint, ",");
  EXPECT_EQ(german.read("1,5"), 1.5);
  EXPECT_EQ(german.read("1.5"), std::nullopt);
  EXPECT_EQ(editors::ShowReal(2.5f, german), "2,5");
  EXPECT_EQ(editors::StoreReal("2,5", german), 2.5f);
}

}  // namespace
