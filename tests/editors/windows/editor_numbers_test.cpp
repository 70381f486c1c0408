// Numbers through the editor windows as a user meets them: values in exponent form in a
// locale whose own exponent symbol is not "e", and exponents typed key by key.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_window_fixture.h"
#include "editors/windows/frm_channels.h"
#include "editors/windows/frm_coefficients.h"
#include "editors/windows/frm_globals.h"
#include "editors/windows/frm_land_use.h"
#include "editors/windows/frm_segments.h"
#include "editors/windows/frm_tribs.h"
#include "locale_scope.h"
#include "ui/entry_tests.h"

namespace {

using namespace casemodel;
using editortest::Child;
using editortest::Click;
using editortest::Type;

using testsupport::LocaleScope;

// Each row pairs one editor with a box showing a small value and a box showing a large value. The
// small and large accessors return references into the case, so the same function both seeds a
// field before opening and reads it back after OK.
struct EditorRow {
  const char* label;
  std::function<std::unique_ptr<editors::EditorFrame>(editortest::WindowProgram&)> open;
  const char* smallBox;  // shows a field of 5e-05
  const char* largeBox;  // shows a field of 1.5e7
  std::function<Real&(CaseData&)> small;
  std::function<Real&(CaseData&)> large;
};

// Adapts OpenWindow<Window> to return the EditorFrame base pointer, so that every row's open
// member has the same function type.
template <class Window>
std::unique_ptr<editors::EditorFrame> Open(editortest::WindowProgram& w) {
  return editortest::OpenWindow<Window>(w);
}

const std::vector<EditorRow>& Editors() {
  // The table is a function-local static, built once, so the returned reference stays valid across
  // tests. Every accessor reaches record 1 of its collection in the chain case.
  static const std::vector<EditorRow> rows = {
      {"segments", Open<editors::frmSegments>, "txtSegment_49", "txtSegment_4",
       [](CaseData& d) -> Real& { return d.segments[1].internalLoads[1].mean; },
       [](CaseData& d) -> Real& { return d.segments[1].surfaceArea; }},
      {"tributaries", Open<editors::frmTribs>, "txtText_3", "txtText_1",
       [](CaseData& d) -> Real& { return d.tributaries[1].inflowConc[TotalP].mean; },
       [](CaseData& d) -> Real& { return d.tributaries[1].flow.mean; }},
      {"land uses", Open<editors::frmLandUse>, "Text1_1", "Text1_3",
       [](CaseData& d) -> Real& { return d.landUses[1].runoff.mean; },
       [](CaseData& d) -> Real& { return d.landUses[1].exportConc[TotalP].mean; }},
      {"globals", Open<editors::frmGlobals>, "txtGlobal_7", "txtGlobal_1",
       [](CaseData& d) -> Real& { return d.atmosLoads[TotalP].mean; },
       [](CaseData& d) -> Real& { return d.globalInputs[2].mean; }},
      {"channels", Open<editors::frmChannels>, "Text1_2", "Text1_1",
       [](CaseData& d) -> Real& { return d.channels[1].advectiveFlow.cv; },
       [](CaseData& d) -> Real& { return d.channels[1].advectiveFlow.mean; }},
      {"coefficients", Open<editors::frmCoefficients>, "Text1_0", "Text1_17",
       [](CaseData& d) -> Real& { return d.coefficients[1].mean; },
       [](CaseData& d) -> Real& { return d.coefficients[1].cv; }},
  };
  return rows;
}

// Swedish writes exponents "×10^" and decimals with a comma: the boxes show "5e-05" and
// "1,5e+07", and OK stores the same values back.
TEST(EditorNumbers, ExponentFormsSurviveOpeningAndOkInSwedish) {
  // Swedish keeps a comma decimal mark, yet the expected texts use a plain "e" exponent, as in
  // "1,5e+07" for 1.5e7.
  const LocaleScope swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
  for (const EditorRow& row : Editors()) {
    SCOPED_TRACE(row.label);
    editortest::WindowProgram w;
    editortest::BuildChainCase(*w.p);
    // The fields are seeded before the window opens, so the boxes show them when they are first
    // filled.
    row.small(w.p->caseData) = 5e-05f;
    row.large(w.p->caseData) = 1.5e7f;
    auto window = row.open(w);
    EXPECT_EQ(Child<QLineEdit>(*window, row.smallBox)->text(), "5e-05");
    EXPECT_EQ(Child<QLineEdit>(*window, row.largeBox)->text(), "1,5e+07");
    // Only the segments editor is captured page by page under Swedish.
    if (std::string(row.label) == "segments") editortest::GrabPages(*window, "frmSegments_swedish");
    Click(*window, "OK");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // Exact float equality: for these two values, showing and then storing at OK must round-trip
    // bit for bit.
    EXPECT_EQ(row.small(w.p->caseData), 5e-05f);
    EXPECT_EQ(row.large(w.p->caseData), 1.5e7f);
  }
}

// A shown value passes the test it is read back with, and reads back as itself, in
// locales with another decimal separator, exponent symbol or minus sign.
TEST(EditorNumbers, EveryShownValueReadsBackInEveryLocale) {
  const std::vector<QLocale> locales = {
      QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
      QLocale(QLocale::Swedish, QLocale::Sweden),       QLocale(QLocale::Estonian, QLocale::Estonia),
      QLocale(QLocale::Lithuanian, QLocale::Lithuania), QLocale(QLocale::French, QLocale::France),
      QLocale(QLocale::Arabic, QLocale::Egypt),         QLocale(QLocale::Persian, QLocale::Iran),
  };
  // The values include zero, a tiny exponent value, eight whole digits (12345678) and
  // 3.4028235e38. That last value is the largest finite float and the upper bound named in the
  // range messages below.
  const std::vector<Real> values = {0, 0.1f, 5e-05f, 1e-30f, 1.5e7f, 12345678, 3.4028235e38f, 99999.99f};
  for (const QLocale& locale : locales) {
    const LocaleScope scope(locale);
    const editors::BoxLocale boxes = editors::UserBoxLocale();
    for (const Real value : values) {
      // Every value is tried with both signs, so zero is also tried as -0.
      for (const Real signed_ : {value, -value}) {
        const std::string shown = editors::ShowReal(signed_, boxes);
        SCOPED_TRACE(locale.name().toStdString() + " " + shown);
        const QString text = QString::fromStdString(shown);
        // Every shown text must pass the numeric entry test. It must pass the non-negative test
        // exactly when the value is not negative, so that a box never empties its own shown text.
        EXPECT_TRUE(ui::IsNumericEntry(text));
        EXPECT_EQ(ui::IsNonNegativeEntry(text), signed_ >= 0 || signed_ == 0);
        const Real stored = editors::StoreReal(shown, boxes);
        // The tolerance is one millionth of the magnitude. For 1.5e7 that allows 15, and for 0 it
        // allows nothing.
        EXPECT_NEAR(stored, signed_, std::abs(signed_) * 1e-6);
      }
    }
  }
}

struct Tributaries {
  editortest::WindowProgram w;
  std::unique_ptr<editors::frmTribs> window;
  Tributaries() {
    editortest::BuildChainCase(*w.p);
    window = editortest::OpenWindow<editors::frmTribs>(w);
  }
  // Looks up the tributary editor's box txtText_<b>. Box 1 holds the first tributary's mean flow.
  QLineEdit& Box(int b) { return *Child<QLineEdit>(*window, QString("txtText_%1").arg(b)); }
};

// Type ends with Tab, so shown is the text after leaving the box. An exponent in either "e" or "E"
// stays as typed and is stored, while "12a" is emptied and then stored as 0.
TEST(EditorNumbers, TypedExponentsReachTheCase) {
  struct Case {
    const char* typed;
    const char* shown;  // after leaving the box
    Real stored;
  };
  const std::vector<Case> cases = {
      {"1e30", "1e30", 1e30f}, {"2.5E-3", "2.5E-3", 2.5e-3f}, {"12a", "0", 0},  // still emptied, then "0" on leaving
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Tributaries t;
    Type(t.Box(1), c.typed);
    EXPECT_EQ(t.Box(1).text(), c.shown);
    Click(*t.window, "OK");
    EXPECT_EQ(t.w.p->caseData.tributaries[1].flow.mean, c.stored);
  }
}

TEST(EditorNumbers, ABoxWithAnUnfinishedExponentKeepsTheFocus) {
  Tributaries t;
  // Type presses Tab, yet an unfinished exponent keeps the focus, and a mouse focus request for
  // box 2 is refused too.
  Type(t.Box(1), "1e");
  EXPECT_TRUE(t.Box(1).hasFocus());
  EXPECT_EQ(t.Box(1).text(), "1e");
  t.Box(2).setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(t.Box(1).hasFocus());
  ui::test::Grab(*t.window, "frmTribs_unfinished_exponent");
  // The cursor is still at the end, so "-4" completes "1e" into "1e-4", which may be left and is
  // then stored as 1e-4.
  QTest::keyClicks(&t.Box(1), "-4");
  QTest::keyClick(&t.Box(1), Qt::Key_Tab);
  EXPECT_FALSE(t.Box(1).hasFocus());
  Click(*t.window, "OK");
  EXPECT_EQ(t.w.p->caseData.tributaries[1].flow.mean, 1e-4f);
}

// In every editor, OK with a real box beyond 32 bits stores nothing and keeps the window.
TEST(EditorNumbers, OkWithANumberBeyondARealStoresNothing) {
  // Two refusals are expected: one when Type's Tab leaves the box, and one when OK is clicked. The
  // bound is the largest finite float.
  const std::string range = "Value Out of Range: Enter a Number from 0 to 3.4028235E+38";
  for (const EditorRow& row : Editors()) {
    SCOPED_TRACE(row.label);
    editortest::WindowProgram w;
    editortest::BuildChainCase(*w.p);
    auto window = row.open(w);
    // A text snapshot of the whole case, compared at the end to prove that nothing was stored.
    const std::string before = editortest::CaseText(*w.p);
    // Each large box lives on the first page of an editor that has tabs, so that page is brought
    // forward before typing.
    if (auto* tabs = window->findChild<QTabWidget*>("SSTab1")) tabs->setCurrentIndex(0);  // where the box is
    auto* box = Child<QLineEdit>(*window, row.largeBox);
    w.prompts.ExpectMessage(range).ExpectMessage(range);
    Type(*box, "1e39");
    // The expectation is queued before Type but verified only after processEvents, so the refusal
    // on leaving may arrive through the event loop.
    QCoreApplication::processEvents();
    Click(*window, "OK");
    QCoreApplication::processEvents();
    w.prompts.Verify();
    EXPECT_TRUE(window->isVisible());
    // After the refusal, the focus is back in the box and the offending text is kept for
    // correction.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "1e39");
    EXPECT_EQ(editortest::CaseText(*w.p), before);
  }
}

// A number its field cannot hold is refused when the box is left, at OK and at a record
// switch, with its range: the box keeps its text and the focus, nothing is stored and
// the other boxes keep what was typed into them.
TEST(EditorNumbers, ANumberBeyondItsFieldIsRefusedAndNothingStored) {
  const std::string realRange = "Value Out of Range: Enter a Number from 0 to 3.4028235E+38";
  // The segment group is a 16-bit field, so its whole-number range stops at 32767.
  const std::string wholeRange = "Value Out of Range: Enter a Whole Number from 0 to 32767";
  editortest::WindowProgram w;
  editortest::BuildChainCase(*w.p);
  auto window = editortest::OpenWindow<editors::frmSegments>(w);
  auto* tabs = Child<QTabWidget>(*window, "SSTab1");
  auto* selector = Child<QComboBox>(*window, "Combo1");
  tabs->setCurrentIndex(0);
  auto box = [&](int b) -> QLineEdit& { return *Child<QLineEdit>(*window, QString("txtSegment_%1").arg(b)); };
  const std::string before = editortest::CaseText(*w.p);

  // A valid value typed into box 5 lets the test check that later refusals leave other boxes'
  // typed text untouched.
  Type(box(5), "3");
  Type(box(4), "1e39");  // leaving it
  EXPECT_TRUE(box(4).hasFocus());
  EXPECT_EQ(box(4).text(), "1e39");
  // The refusal on leaving is met only after processEvents runs.
  w.prompts.ExpectMessage(realRange);
  QCoreApplication::processEvents();
  w.prompts.Verify();
  ui::test::Grab(*window, "frmSegments_out_of_range");

  w.prompts.ExpectMessage(realRange);
  Click(*window, "OK");
  QCoreApplication::processEvents();
  w.prompts.Verify();
  EXPECT_TRUE(window->isVisible());
  // The window was never closed, so its result is still 0, the value of QDialog::Rejected.
  EXPECT_EQ(window->result(), 0);
  EXPECT_EQ(editortest::CaseText(*w.p), before);
  EXPECT_EQ(box(5).text(), "3");
  EXPECT_EQ(box(4).text(), "1e39");

  // The segment group is 16 bits; a record switch is refused from another page too.
  Type(box(4), "2");
  // 40000 is above 32767, so leaving the box is refused with the whole-number range.
  Type(box(3), "40000");
  w.prompts.ExpectMessage(wholeRange);
  QCoreApplication::processEvents();
  w.prompts.Verify();
  // Moving to page 3 and choosing record 2 is refused. The refusal brings back page 0 and the
  // focus on box 3, and both the selector and the current record stay on record 1.
  tabs->setCurrentIndex(3);
  w.prompts.ExpectMessage(wholeRange);
  editortest::Choose(*selector, 1);
  QCoreApplication::processEvents();
  w.prompts.Verify();
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(box(3).hasFocus());
  EXPECT_EQ(selector->currentIndex(), 0);
  EXPECT_EQ(window->Editor().CurrentRecord(), 1);
  EXPECT_EQ(editortest::CaseText(*w.p), before);
  EXPECT_EQ(box(3).text(), "40000");
  EXPECT_EQ(box(4).text(), "2");
  EXPECT_EQ(box(5).text(), "3");

  // Once the group is valid, the switch succeeds and stores record 1: group 7, surface area 2 from
  // box 4 and mean depth 3 from box 5.
  Type(box(3), "7");
  editortest::Choose(*selector, 1);
  EXPECT_EQ(window->Editor().CurrentRecord(), 2);
  const Segment& first = w.p->caseData.segments[1];
  EXPECT_EQ(first.segmentGroup, 7);
  EXPECT_EQ(first.surfaceArea, 2.0f);
  EXPECT_EQ(first.meanDepth, 3.0f);
  Click(*window, "OK");
  EXPECT_EQ(window->result(), QDialog::Accepted);
  QCoreApplication::processEvents();
}

}  // namespace
