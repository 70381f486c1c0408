#include "ui/numeric_box_filter.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "grab.h"

namespace {

// A shown window with a filtered box and a second box to move the focus to.
class NumericBoxFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    box_.setObjectName("box");
    other_.setObjectName("other");
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(&box_);
    layout->addWidget(&other_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  void TearDown() override { QLocale::setDefault(saved_); }

  void Focus(QWidget& widget) {
    widget.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.hasFocus(); }));
  }

  QLocale saved_;
  QWidget window_;
  QLineEdit box_{&window_};
  QLineEdit other_{&window_};
};

TEST_F(NumericBoxFilterTest, TypingEmptiesAFailingBoxAsAWhole) {
  struct Case {
    bool nonNegative;
    const char* keys;
    std::vector<std::string> after;  // the text after each key
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nonNegative ? "non-negative " : "numeric ") + c.keys);
    QLineEdit box(&window_);
    ui::InstallNumericFilter(box, c.nonNegative);
    box.show();
    Focus(box);
    for (std::size_t k = 0; c.keys[k] != '\0'; ++k) {
      QTest::keyClick(&box, c.keys[k]);
      EXPECT_EQ(box.text().toStdString(), c.after[k]) << "after key " << k + 1;
    }
  }
}

TEST_F(NumericBoxFilterTest, LeavingAnEmptyBoxWritesZero) {
  ui::NumericBoxFilter& filter = ui::InstallNumericFilter(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
  Focus(box_);
  QTest::keyClicks(&box_, "12a");
  EXPECT_EQ(box_.text(), "");
  ui::test::Grab(window_, "numeric_box_emptied");

  QString textWhenLeft;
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
  QTest::keyClicks(&box_, "-");
  Focus(other_);
  EXPECT_EQ(box_.text(), "-");
  EXPECT_EQ(left.count(), 2);
}

TEST_F(NumericBoxFilterTest, AnUnfinishedExponentKeepsTheFocus) {
  ui::NumericBoxFilter& filter = ui::InstallNumericFilter(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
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
  QTest::keyClicks(&box_, "3e");
  QTest::keyClick(&box_, Qt::Key_Backspace);
  QTest::keyClick(&box_, Qt::Key_Tab);
  EXPECT_TRUE(other_.hasFocus());
  EXPECT_EQ(box_.text(), "3");
  EXPECT_EQ(left.count(), 2);
}

TEST_F(NumericBoxFilterTest, FocusTakenByAPopupOrAnotherWindowIsNoLeaving) {
  ui::NumericBoxFilter& filter = ui::InstallNumericFilter(box_, true);
  QSignalSpy left(&filter, &ui::NumericBoxFilter::boxLeft);
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&box_, &out);
    EXPECT_EQ(box_.text(), "") << reason;
  }
  EXPECT_EQ(left.count(), 0);
}

TEST_F(NumericBoxFilterTest, TextsSetByTheProgramAreTestedWhenTheWindowAsks) {
  ui::NumericBoxFilter& filter = ui::InstallNumericFilter(box_, true);
  box_.setText("-2");
  EXPECT_EQ(box_.text(), "-2");  // only the user's edits reach the filter by themselves
  filter.Check();
  EXPECT_EQ(box_.text(), "");
  box_.setText("3.5");
  filter.Check();
  EXPECT_EQ(box_.text(), "3.5");
}

TEST_F(NumericBoxFilterTest, GermanBoxesTakeTheComma) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ui::InstallNumericFilter(box_, true);
  Focus(box_);
  QTest::keyClicks(&box_, "1,5");
  EXPECT_EQ(box_.text(), "1,5");
}

}  // namespace
