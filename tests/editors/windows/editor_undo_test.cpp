// The four record editors with an edit backup, each driven through its own commands:
// Undo and Cancel bring back the case as it was at opening, the close box keeps what was
// stored, and OK invalidates the results even without a change.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "editors/windows/frm_channels.h"
#include "editors/windows/frm_land_use.h"
#include "editors/windows/frm_segments.h"
#include "editors/windows/frm_tribs.h"
#include "locale_scope.h"

namespace {

using editors::EditorFrame;
using editortest::Child;
using editortest::Choose;
using editortest::Click;
using editortest::Type;

// One parameter of the EditorUndo suite. The edit function queues each expected prompt before the
// click that raises it, so the scripted prompts can answer in order.
struct EditorUnderTest {
  const char* name;
  std::function<std::unique_ptr<EditorFrame>(editortest::WindowProgram&)> open;
  // Changes the case through the editor's own commands; queues its prompts.
  std::function<void(editortest::WindowProgram&, EditorFrame&)> edit;
  // A change stored by switching records, which the close box keeps.
  std::function<void(EditorFrame&)> switchAfterEdit;
  // Whether that change is in the case.
  std::function<bool(const casemodel::CaseData&)> switchedChangeKept;
  // The box that holds the name of the current record.
  const char* nameBox;
  // The name-box text expected for record 1 once the case is back as it was at opening.
  const char* firstName;
};

// Lets gtest print a parameter by its name in failure messages.
void PrintTo(const EditorUnderTest& editor, std::ostream* os) { *os << editor.name; }

QLineEdit& Box(EditorFrame& window, const char* name) { return *Child<QLineEdit>(window, name); }
QComboBox& Selector(EditorFrame& window) { return *Child<QComboBox>(window, "Combo1"); }

// Area, depth and length that let a new segment be left.
void MakeSegmentValid(EditorFrame& window) {
  Type(Box(window, "txtSegment_4"), "1");
  Type(Box(window, "txtSegment_5"), "2");
  Type(Box(window, "txtSegment_6"), "3");
}

const std::vector<EditorUnderTest>& Editors() {
  // Segments: a rename, a move to entry 2, then an add and an insert each made valid, and a delete
  // of segment 2 from entry 1. Together these leave Nseg at 4.
  static const std::vector<EditorUnderTest> editors = {
      {"Segments",
       [](editortest::WindowProgram& w) -> std::unique_ptr<EditorFrame> {
         return editortest::OpenWindow<editors::frmSegments>(w);
       },
       [](editortest::WindowProgram& w, EditorFrame& window) {
         Type(Box(window, "txtSegment_1"), "Renamed Arm");
         Choose(Selector(window), 2);
         w.prompts.ExpectMessage("Add New Segment ?", ui::Answer::Yes);
         Click(window, "Add");
         MakeSegmentValid(window);
         w.prompts.ExpectMessage("Insert New Segment ?", ui::Answer::Yes);
         Click(window, "Insert");
         MakeSegmentValid(window);
         Choose(Selector(window), 1);
         w.prompts.ExpectMessage("Delete Segment 2 Mid Basin ?", ui::Answer::Yes);
         Click(window, "Delete");
         EXPECT_EQ(w.p->caseData.Nseg, 4);
       },
       [](EditorFrame& window) {
         Type(Box(window, "txtSegment_1"), "Renamed Arm");
         Choose(Selector(window), 1);
       },
       [](const casemodel::CaseData& data) { return data.segments[1].name == "Renamed Arm"; }, "txtSegment_1",
       "Upper Arm"},
      {"Tributaries",
       [](editortest::WindowProgram& w) -> std::unique_ptr<EditorFrame> {
         return editortest::OpenWindow<editors::frmTribs>(w);
       },
       [](editortest::WindowProgram& w, EditorFrame& window) {
         // Tributaries: flow 99 is typed, then an add, an insert, and a delete of Mill Creek from
         // entry 0, which leave Ntrib at 3.
         Type(Box(window, "txtText_1"), "99");
         Choose(Selector(window), 1);
         w.prompts.ExpectMessage("Add New Tributary ?", ui::Answer::Yes);
         Click(window, "Add");
         w.prompts.ExpectMessage("Insert New Tributary ?", ui::Answer::Yes);
         Click(window, "Insert");
         Choose(Selector(window), 0);
         w.prompts.ExpectMessage("Delete Tributary Mill Creek ?", ui::Answer::Yes);
         Click(window, "Delete");
         EXPECT_EQ(w.p->caseData.Ntrib, 3);
       },
       [](EditorFrame& window) {
         Type(Box(window, "txtText_1"), "99");
         Choose(Selector(window), 1);
       },
       [](const casemodel::CaseData& data) { return data.tributaries[1].flow.mean == 99; }, "txtText_13", "Mill Creek"},
      {"LandUses",
       [](editortest::WindowProgram& w) -> std::unique_ptr<EditorFrame> {
         return editortest::OpenWindow<editors::frmLandUse>(w);
       },
       [](editortest::WindowProgram& w, EditorFrame& window) {
         // Land uses: runoff 0.9 is typed, then entry 3 (record 4) is cleared, which resets its
         // name to "Landuse 4".
         Type(Box(window, "Text1_1"), "0.9");
         Choose(Selector(window), 3);
         w.prompts.ExpectMessage("Clear all inputs for current land use?", ui::Answer::Yes);
         Click(window, "Clear");
         EXPECT_EQ(w.p->caseData.landUses[4].name, "Landuse 4");
       },
       [](EditorFrame& window) {
         Type(Box(window, "Text1_1"), "0.9");
         Choose(Selector(window), 1);
       },
       [](const casemodel::CaseData& data) { return data.landUses[1].runoff.mean == 0.9f; }, "Text1_0", "Forest"},
      {"Channels",
       [](editortest::WindowProgram& w) -> std::unique_ptr<EditorFrame> {
         return editortest::OpenWindow<editors::frmChannels>(w);
       },
       [](editortest::WindowProgram& w, EditorFrame& window) {
         // Channels: after flow 7 is typed, the selector visits the blank entry and returns. Add
         // needs no confirmation, and Combo3 and Combo2 are set before the new channel is left.
         // Deleting entry 0 leaves a single channel named "New Channel".
         Type(Box(window, "Text1_1"), "7");
         Choose(Selector(window), 1);  // the blank entry
         Choose(Selector(window), 0);
         Click(window, "Add");
         Choose(*Child<QComboBox>(window, "Combo3"), 1);
         Choose(*Child<QComboBox>(window, "Combo2"), 3);
         Choose(Selector(window), 0);
         w.prompts.ExpectMessage("Delete This Channel?", ui::Answer::Yes);
         Click(window, "Delete");
         EXPECT_EQ(w.p->caseData.Npipe, 1);
         EXPECT_EQ(w.p->caseData.channels[1].name, "New Channel");
       },
       [](EditorFrame& window) {
         Type(Box(window, "Text1_1"), "7");
         Choose(Selector(window), 1);
       },
       [](const casemodel::CaseData& data) { return data.channels[1].advectiveFlow.mean == 7; }, "Text1_0", "Side Cut"},
  };
  return editors;
}

class EditorUndo : public ::testing::TestWithParam<EditorUnderTest> {
 protected:
  // resultsValid starts at 1, so each test can see whether the editor cleared it. The window opens
  // after the case is built, so atOpening holds the built case.
  void SetUp() override {
    editortest::BuildChainCase(*w.p);
    w.p->resultsValid = 1;
    window = GetParam().open(w);
  }
  editortest::WindowProgram w;
  std::unique_ptr<EditorFrame> window;
};

TEST_P(EditorUndo, UndoBringsBackTheCaseAtOpeningWithRecordOneCurrent) {
  GetParam().edit(w, *window);
  w.prompts.Verify();
  // This guards against an edit that changed nothing, which would let the Undo check below pass
  // vacuously.
  EXPECT_NE(editortest::CaseText(*w.p), w.atOpening);
  // Undo restores the opening case, reselects the first record, clears resultsValid, and leaves
  // the window open.
  Click(*window, "Undo");
  EXPECT_EQ(editortest::CaseText(*w.p), w.atOpening);
  EXPECT_EQ(Selector(*window).currentIndex(), 0);
  EXPECT_EQ(Box(*window, GetParam().nameBox).text().toStdString(), GetParam().firstName);
  EXPECT_EQ(w.p->resultsValid, 0);
  EXPECT_TRUE(window->isVisible());
}

TEST_P(EditorUndo, CancelBringsBackTheCaseAndCloses) {
  GetParam().edit(w, *window);
  // Cancel restores the opening case like Undo does, then closes the window as rejected.
  Click(*window, "Cancel");
  EXPECT_EQ(editortest::CaseText(*w.p), w.atOpening);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_EQ(w.p->resultsValid, 0);
}

TEST_P(EditorUndo, TheCloseBoxKeepsWhatWasStoredAndLeavesTheResults) {
  // The record switch stores the change, while the text typed afterwards into the name box is
  // never stored before the close box is used.
  GetParam().switchAfterEdit(*window);
  Type(Box(*window, GetParam().nameBox), "typed, never stored");
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_TRUE(GetParam().switchedChangeKept(w.p->caseData));
  EXPECT_EQ(editortest::CaseText(*w.p).find("typed, never stored"), std::string::npos);
  // The close box leaves resultsValid untouched, unlike Undo, Cancel and OK.
  EXPECT_EQ(w.p->resultsValid, 1);
}

// Every box stores back what it showed, in a decimal-comma locale too.
TEST_P(EditorUndo, OkWithoutAChangeInvalidates) {
  auto okWithoutAChange = [](editortest::WindowProgram& program, EditorFrame& editor) {
    Click(editor, "OK");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(program.p->resultsValid, 0);
    EXPECT_EQ(editortest::CaseText(*program.p), program.atOpening);
  };
  // OK alone still clears resultsValid, and the case text must match the opening snapshot exactly.
  okWithoutAChange(w, *window);

  // A second program and window are opened under German, so every box shows comma decimals and
  // must store back the same values at OK.
  const testsupport::LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
  editortest::WindowProgram german;
  editortest::BuildChainCase(*german.p);
  german.p->resultsValid = 1;
  std::unique_ptr<EditorFrame> germanWindow = GetParam().open(german);
  okWithoutAChange(german, *germanWindow);
}

// Each editor's name field becomes the test name suffix, so those names are kept free of spaces.
INSTANTIATE_TEST_SUITE_P(RecordEditors, EditorUndo, ::testing::ValuesIn(Editors()),
                         [](const ::testing::TestParamInfo<EditorUnderTest>& info) { return info.param.name; });

}  // namespace
