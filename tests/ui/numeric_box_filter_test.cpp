/*
 * Tests the filter that InstallNumericFilter puts on a QLineEdit for a casemodel::FieldKind. While
 * typing, text that cannot become a number is emptied as a whole, without a message. On leaving,
 * an empty box becomes "0" and boxLeft is sent, an unfinished exponent keeps the focus, and a
 * number the field cannot hold is refused through the callback once control returns to the event
 * loop. Check and InRange apply the same rules to text the program set, and RefuseOutOfRange
 * brings a refused box forward. Each test runs under a chosen default locale, which sets the
 * decimal separator.
 */
#include "ui/numeric_box_filter.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "grab.h"
#include "ui/entry_tests.h"

namespace {

// A shown window with a filtered box and a second box to move the focus to.
class NumericBoxFilterTest : public ::testing::Test {
 protected:
  // US English makes "." the decimal separator. saved_ was built from the earlier default before
  // SetUp, and TearDown restores that default.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    box_.setObjectName("box");
    other_.setObjectName("other");
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(&box_);
    layout->addWidget(&other_);
    window_.show();
    window_.activateWindow();
    // The window must be active before focus can land in a box and key clicks can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void TearDown() override { QLocale::setDefault(saved_); }

  // The filter of a box whose refusals go to refusals_.
  ui::NumericBoxFilter& Install(QLineEdit& box, bool nonNegative) {
    // false selects Real and true selects NonNegativeReal.
    return Install(box, nonNegative ? casemodel::FieldKind::NonNegativeReal : casemodel::FieldKind::Real);
  }
  ui::NumericBoxFilter& Install(QLineEdit& box, casemodel::FieldKind field) {
    // Refusal messages are collected in refusals_, so a test sees both what would be shown and
    // when it arrives.
    return ui::InstallNumericFilter(box, field, [this](const std::string& text) { refusals_.push_back(text); });
  }

  void Focus(QWidget& widget) {
    // Waits for focus to arrive, since setFocus on a shown window may not take effect at once.
    widget.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.hasFocus(); }));
  }

  QLocale saved_;
  std::vector<std::string> refusals_;
  QWidget window_;
  // Declared after window_, so both boxes are destroyed first and leave their parent before
  // window_ deletes its children.
  QLineEdit box_{&window_};
  QLineEdit other_{&window_};
};

TEST_F(NumericBoxFilterTest, TypingEmptiesAFailingBoxAsAWhole) {
  struct Case {
    bool nonNegative;
    const char* keys;
    std::vector<std::string> after;  // the text after each key
  };
  // Each key is checked as it lands. With "12a" the "a" empties the whole box rather than being
  // dropped. With "-5" on a non-negative box, "-" alone stays but "-5" is emptied. With "-.5" the
  // text "-." empties the box and the "5" starts afresh.
  const std::vector<Case> cases = {
      {true, "-5", {"-", ""}},
      {true, "12a", {"1", "12", ""}},
      {true, ".5", {".", ".5"}},
      {true, "1e30", {"1", "1e", "1e3", "1e30"}},  // the exponent being typed stays
      {true, "2.5E+3", {"2", "2.", "2.5", "2.5E", "2.5E+", "2.5E+3"}},
      {true, "1ex", {"1", "1e", ""}},
      {false, "-5", {"-", "-5"}},
      {false, "-.5", {"-", "", "5"}},  // emptied, not set back to "-"
      {false, "2.5e-3", {"2", "2.", "2.5", "2.5e", "2.5e-", "2.5e-3"}},
      {false, "-1e-", {"-", "-1", "-1e", "-1e-"}},
      {true, "-1e", {"-", "", ""}},
      {false, "1e400", {"1", "1e", "1e4", "1e40", ""}},  // beyond a double: no number at all
  };
  // Each case has its own box and filter, so no text or state carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nonNegative ? "non-negative " : "numeric ") + c.keys);
    QLineEdit box(&window_);
    Install(box, c.nonNegative);
    box.show();
    Focus(box);
    for (std::size_t k = 0; c.keys[k] != '\0'; ++k) {
      QTest::keyClick(&box, c.keys[k]);
      EXPECT_EQ(box.text().toStdString(), c.after[k]) << "after key " << k + 1;
    }
  }
  QCoreApplication::processEvents();
  // processEvents first runs anything queued, so a posted refusal would show up here.
  EXPECT_TRUE(refusals_.empty());  // emptied without a word
}

TEST_F(NumericBoxFilterTest, LeavingAnEmptyBoxWritesZero) {
  ui::NumericBoxFilter& filter = Install(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
  Focus(box_);
  // The "a" empties the box, as in the typing test.
  QTest::keyClicks(&box_, "12a");
  EXPECT_EQ(box_.text(), "");
  ui::test::Grab(window_, "numeric_box_emptied");

  QString textWhenLeft;
  // Connected after the spy, this reads the text when boxLeft arrives, showing that the "0" is
  // written before the signal.
  QObject::connect(&filter, &ui::NumericBoxFilter::boxLeft, [&] { textWhenLeft = box_.text(); });
  QTest::keyClick(&box_, Qt::Key_Tab);
  EXPECT_TRUE(other_.hasFocus());
  EXPECT_EQ(box_.text(), "0");
  EXPECT_EQ(textWhenLeft, "0");  // a window's own leaving step sees the "0"
  EXPECT_EQ(left.count(), 1);
  ui::test::Grab(window_, "numeric_box_left");

  // A box that is not empty keeps its text; "-" alone is not changed on leaving.
  Focus(box_);
  box_.selectAll();
  // "-" alone passes typing and stays "-" on leaving, yet boxLeft is still sent, the second time.
  QTest::keyClicks(&box_, "-");
  Focus(other_);
  EXPECT_EQ(box_.text(), "-");
  EXPECT_EQ(left.count(), 2);
}

TEST_F(NumericBoxFilterTest, AnUnfinishedExponentKeepsTheFocus) {
  ui::NumericBoxFilter& filter = Install(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
  // Neither Tab nor a mouse click moves the focus from "1e" or "2.5E-"; the text is untouched and
  // boxLeft never comes.
  for (const char* unfinished : {"1e", "2.5E-"}) {
    SCOPED_TRACE(unfinished);
    Focus(box_);
    box_.selectAll();
    QTest::keyClicks(&box_, unfinished);
    QTest::keyClick(&box_, Qt::Key_Tab);
    EXPECT_TRUE(box_.hasFocus());
    other_.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(box_.hasFocus());
    EXPECT_FALSE(other_.hasFocus());
    EXPECT_EQ(box_.text(), unfinished);
    EXPECT_EQ(left.count(), 0);
  }
  ui::test::Grab(window_, "numeric_box_unfinished_exponent");

  // Completed, the box is left as any other.
  QTest::keyClicks(&box_, "7");
  QTest::keyClick(&box_, Qt::Key_Tab);
  EXPECT_TRUE(other_.hasFocus());
  EXPECT_EQ(box_.text(), "2.5E-7");
  EXPECT_EQ(left.count(), 1);

  // Deleted back to the number, it is left as well.
  Focus(box_);
  box_.selectAll();
  // Backspace removes the "e", leaving "3", which is left like any number.
  QTest::keyClicks(&box_, "3e");
  QTest::keyClick(&box_, Qt::Key_Backspace);
  QTest::keyClick(&box_, Qt::Key_Tab);
  EXPECT_TRUE(other_.hasFocus());
  EXPECT_EQ(box_.text(), "3");
  EXPECT_EQ(left.count(), 2);
}

TEST_F(NumericBoxFilterTest, FocusTakenByAPopupOrAnotherWindowIsNoLeaving) {
  ui::NumericBoxFilter& filter = Install(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
  // Focus lost to a popup or another window is no leaving: the empty box is not set to "0" and no
  // boxLeft is sent.
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&box_, &out);
    EXPECT_EQ(box_.text(), "") << reason;
  }
  EXPECT_EQ(left.count(), 0);
}

TEST_F(NumericBoxFilterTest, TextsSetByTheProgramAreTestedWhenTheWindowAsks) {
  ui::NumericBoxFilter& filter = Install(box_, true);
  // setText bypasses the filter; Check applies it, emptying "-2" on a non-negative box and keeping
  // "3.5".
  box_.setText("-2");
  EXPECT_EQ(box_.text(), "-2");  // only the user's edits reach the filter by themselves
  filter.Check();
  EXPECT_EQ(box_.text(), "");
  box_.setText("3.5");
  filter.Check();
  EXPECT_EQ(box_.text(), "3.5");
}

TEST_F(NumericBoxFilterTest, GermanBoxesTakeTheComma) {
  // Set after SetUp, and undone by TearDown. Here "1,5" stays, while "2." is emptied.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Install(box_, true);
  Focus(box_);
  QTest::keyClicks(&box_, "1,5");
  EXPECT_EQ(box_.text(), "1,5");
  box_.clear();
  QTest::keyClicks(&box_, "2.");  // "." is no separator here
  EXPECT_EQ(box_.text(), "");
  QCoreApplication::processEvents();
  EXPECT_TRUE(refusals_.empty());
}

TEST_F(NumericBoxFilterTest, ANumberItsFieldCannotHoldIsRefusedOnLeaving) {
  struct Case {
    casemodel::FieldKind field;
    const char* text;
    const char* message;
  };
  // -1e39 and 1.7e308 lie beyond the float range, although a double holds 1.7e308; 40000 lies
  // beyond 32767.
  const std::vector<Case> cases = {
      {casemodel::FieldKind::Real, "-1e39", "Value Out of Range: Enter a Number from -3.4028235E+38 to 3.4028235E+38"},
      {casemodel::FieldKind::NonNegativeReal, "1.7e308", "Value Out of Range: Enter a Number from 0 to 3.4028235E+38"},
      {casemodel::FieldKind::NonNegativeInteger, "40000", "Value Out of Range: Enter a Whole Number from 0 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QLineEdit box(&window_);
    ui::NumericBoxFilter& filter = Install(box, c.field);
    QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
    box.show();
    Focus(box);
    QTest::keyClicks(&box, c.text);
    // Left twice before the message shows, and clicked away from: one message.
    QTest::keyClick(&box, Qt::Key_Tab);
    // Two Tabs and a mouse click while the refusal is still pending; the focus stays in the box
    // each time.
    QTest::keyClick(&box, Qt::Key_Tab);
    other_.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(box.hasFocus());
    EXPECT_EQ(box.text(), c.text);
    // The refusal is posted, not sent during the focus change, and the three attempts give one
    // message.
    EXPECT_TRUE(refusals_.empty());  // not inside the focus change
    QCoreApplication::processEvents();
    EXPECT_EQ(refusals_, std::vector<std::string>{c.message});
    EXPECT_EQ(left.count(), 0);
    // InRange refuses by itself, so a second message follows once events are processed.
    EXPECT_FALSE(filter.InRange());  // a window's store asks too: refused again
    QCoreApplication::processEvents();
    EXPECT_EQ(refusals_.size(), 2u);
    if (c.field == casemodel::FieldKind::NonNegativeInteger) ui::test::Grab(window_, "numeric_box_out_of_range");

    // Brought back into range, the box is left as any other.
    box.selectAll();
    // 32767 lies inside all three ranges, so each box can now be left.
    QTest::keyClicks(&box, "32767");
    EXPECT_TRUE(filter.InRange());
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_FALSE(box.hasFocus());
    EXPECT_EQ(left.count(), 1);
    // Cleared so the next case starts with no messages.
    refusals_.clear();
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(refusals_.empty());
}

// The limits a refusal names, typed back into the box it came from, are taken as those
// limits, in a decimal-comma locale as in a decimal-point one.
TEST_F(NumericBoxFilterTest, ARefusalsLimitsTypedBackAreTakenAsThoseLimits) {
  using casemodel::FieldKind;
  struct Case {
    QLocale::Language language;
    QLocale::Country country;
    FieldKind field;
    const char* beyond;  // a number beyond the field's range
    const char* message;
    double low, high;  // the limits as the field stores them
  };
  // The float maximum held as a double; real fields store their limits at float precision.
  const double largest = std::numeric_limits<float>::max();
  const std::vector<Case> cases = {
      {QLocale::English, QLocale::UnitedStates, FieldKind::Real, "-1e39",
       "Value Out of Range: Enter a Number from -3.4028235E+38 to 3.4028235E+38", -largest, largest},
      {QLocale::English, QLocale::UnitedStates, FieldKind::NonNegativeReal, "1e39",
       "Value Out of Range: Enter a Number from 0 to 3.4028235E+38", 0, largest},
      {QLocale::German, QLocale::Germany, FieldKind::Real, "1e39",
       "Value Out of Range: Enter a Number from -3,4028235E+38 to 3,4028235E+38", -largest, largest},
      {QLocale::German, QLocale::Germany, FieldKind::NonNegativeReal, "1e39",
       "Value Out of Range: Enter a Number from 0 to 3,4028235E+38", 0, largest},
      {QLocale::German, QLocale::Germany, FieldKind::Integer, "-40000",
       "Value Out of Range: Enter a Whole Number from -32768 to 32767", -32768, 32767},
      {QLocale::German, QLocale::Germany, FieldKind::NonNegativeInteger, "40000",
       "Value Out of Range: Enter a Whole Number from 0 to 32767", 0, 32767},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(QLocale(c.language, c.country));
    SCOPED_TRACE(QLocale().name().toStdString() + " " + c.beyond);
    QLineEdit box(&window_);
    ui::NumericBoxFilter& filter = Install(box, c.field);
    box.show();
    Focus(box);
    QTest::keyClicks(&box, c.beyond);
    EXPECT_FALSE(filter.InRange());
    QCoreApplication::processEvents();
    ASSERT_EQ(refusals_, std::vector<std::string>{c.message});
    refusals_.clear();

    const std::string& message = c.message;
    // The +6 skips " from "; in "from 0 to 32767" this yields "0" as the low limit and "32767" as
    // the high one, and in German the real limits carry a comma.
    const std::size_t from = message.find(" from ") + 6;
    const std::size_t to = message.find(" to ");
    const std::vector<std::pair<std::string, double>> limits = {{message.substr(from, to - from), c.low},
                                                                {message.substr(to + 4), c.high}};
    for (const auto& [limit, stored] : limits) {
      SCOPED_TRACE(limit);
      box.selectAll();
      QTest::keyClicks(&box, QString::fromStdString(limit));
      EXPECT_EQ(box.text().toStdString(), limit);  // the typing filter keeps it
      EXPECT_TRUE(filter.InRange());
      const std::optional<double> number = ui::EntryNumber(box.text());
      ASSERT_TRUE(number.has_value());
      const bool real = c.field == FieldKind::Real || c.field == FieldKind::NonNegativeReal;
      // The printed "3.4028235E+38" read as a double is not exactly the float maximum but rounds
      // to it as a float, so real fields are compared after that cast and integer fields as read.
      EXPECT_EQ(real ? static_cast<float>(*number) : *number, stored);
    }
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_FALSE(box.hasFocus());
    QCoreApplication::processEvents();
    // With the high limit typed last, leaving raises no refusal.
    EXPECT_TRUE(refusals_.empty());
  }
}

// The box sits on the second tab while the first is shown, and an empty callback is passed.
// Refusing 1e39 makes the second tab current and gives the box the focus; 1e38 fits a float and
// passes.
TEST_F(NumericBoxFilterTest, ARefusedBoxOnAHiddenTabPageIsBroughtToTheFront) {
  QTabWidget tabs(&window_);
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs.addTab(first, "first");
  tabs.addTab(second, "second");
  auto* box = new QLineEdit(second);
  tabs.show();
  tabs.setCurrentIndex(0);
  box->setText("1e39");
  EXPECT_FALSE(ui::RefuseOutOfRange(*box, casemodel::FieldKind::Real, {}));
  EXPECT_EQ(tabs.currentWidget(), second);
  EXPECT_TRUE(box->hasFocus());
  box->setText("1e38");
  EXPECT_TRUE(ui::RefuseOutOfRange(*box, casemodel::FieldKind::Real, {}));
}

// A store while a box holds "1e" would store 0: the box is held, as on leaving, and
// without a message.
TEST_F(NumericBoxFilterTest, AStoreHoldsAnUnfinishedExponentWithoutAMessage) {
  // false installs the filter as Real.
  ui::NumericBoxFilter& filter = Install(box_, false);
  for (const char* text : {"1e", "-2.5E-", "1e+"}) {
    SCOPED_TRACE(text);
    Focus(other_);
    box_.setText(text);
    // Set while other_ has the focus: InRange pulls the focus back to the box, keeps the text, and
    // posts no message.
    EXPECT_FALSE(filter.InRange());
    EXPECT_TRUE(box_.hasFocus());
    EXPECT_EQ(box_.text(), text);
    box_.clear();
  }
  box_.setText("1e5");
  // "1e5" is a whole number with its exponent, so a store passes it.
  EXPECT_TRUE(filter.InRange());
  QCoreApplication::processEvents();
  EXPECT_TRUE(refusals_.empty());
}

}  // namespace
