#include "workbook/windows/frm_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include "case/helpers.h"
#include "grab.h"
#include "scripted_prompts.h"
#include "temporary_folder.h"
#include "toolbar_test.h"
#include "ui/help_facility.h"
#include "ui/help_window.h"
#include "ui/qt_prompts.h"
#include "ui/twips.h"

using workbook::frmBox;

namespace {

struct Box {
  ui::ScriptedPrompts prompts;
  std::vector<int> helped;
  frmBox box{prompts, [this](int topic) { helped.push_back(topic); }, 196};

  void Click(const QString& caption) { testsupport::TriggerButton(box, caption); }
  QPlainTextEdit* text() { return box.findChild<QPlainTextEdit*>("txtBox"); }
};

}  // namespace

TEST(frmBox, SizesItselfToItsTextAndKeepsTheCaption) {
  Box b;
  b.box.ShowText("calibrations", "");
  EXPECT_EQ(b.box.windowTitle(), "calibrations");
  EXPECT_EQ(b.text()->width(), ui::TwipsToPixelsX(3500, b.text()));
  EXPECT_EQ(b.box.width(), ui::TwipsToPixelsX(4000, &b.box));
  EXPECT_EQ(b.box.height(), ui::TwipsToPixelsY(3600, &b.box));
  EXPECT_EQ(b.text()->font().pointSize(), 9);

  std::string listing = std::string(59, 'a') + "\n";
  for (int i = 0; i < 12; ++i) listing += std::string(58, 'b') + "\n";
  b.box.ShowText("Hydraulics", listing);
  EXPECT_EQ(b.text()->width(), ui::TwipsToPixelsX(7560, b.text()));
  EXPECT_EQ(b.text()->height(), ui::TwipsToPixelsY(13 * 32 * 9, b.text()));
  EXPECT_EQ(b.text()->textCursor().position(), 0);
  b.box.show();
  ui::test::Grab(b.box, "frmBox");

  // Typing after the last line end leaves the measures as they were.
  const int width = b.text()->width();
  b.text()->moveCursor(QTextCursor::End);
  QTest::keyClicks(b.text(), std::string(80, 'c').c_str());
  EXPECT_EQ(b.text()->width(), width);
}

TEST(frmBox, StaysOnTheScreenWithAWideOrLongListing) {
  Box b;
  const QRect free = b.box.screen()->availableGeometry();
  // Lines of 200 characters measure 201 wide: wider than the screen.
  std::string wide;
  for (int i = 0; i < 9; ++i) wide += std::string(200, 'w') + "\n";
  b.box.ShowText("MetaModels", wide);
  ASSERT_GT(ui::TwipsToPixelsX(201 * 14 * 9 + 500, &b.box), free.width());
  EXPECT_EQ(b.box.width(), free.width());
  // The text box gives up what the window did and scrolls instead.
  const int overWidth = ui::TwipsToPixelsX(201 * 14 * 9 + 500, &b.box) - free.width();
  // (Pixels of a sum and sums of pixels may differ by one.)
  EXPECT_NEAR(b.text()->width(), ui::TwipsToPixelsX(201 * 14 * 9, b.text()) - overWidth, 1);
  EXPECT_LE(b.text()->geometry().right(), b.box.width());

  // Fifty lines of 9 pt are taller than the screen.
  std::string tall;
  for (int i = 0; i < 80; ++i) tall += "t\n";
  b.box.ShowText("Messages", tall);
  ASSERT_GT(ui::TwipsToPixelsY(50 * 32 * 9 + 1200, &b.box), free.height());
  EXPECT_EQ(b.box.height(), free.height());
  EXPECT_LE(b.text()->geometry().bottom(), b.box.height());
}

// Growing line by line as the user types, the window moves up rather than run past the
// bottom of the screen, and stops growing at the screen's height.
TEST(frmBox, GrowingAtTheBottomOfTheScreenItMovesUpToStayOnIt) {
  Box b;
  b.box.ShowText("Error Messages", "Segment 2: no outflow\n");
  b.box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.box));
  const QRect free = b.box.screen()->availableGeometry();
  b.box.move(free.left() + 40, free.bottom() + 1 - b.box.frameGeometry().height() - 10);
  const int top = b.box.frameGeometry().top();
  b.text()->moveCursor(QTextCursor::End);
  for (int lines = 2; lines <= 60; ++lines) {
    QTest::keyClick(b.text(), Qt::Key_Return);
    const QRect frame = b.box.frameGeometry();
    ASSERT_TRUE(free.contains(frame)) << lines << " lines";
    // The size formula holds up to the screen's height.
    const int wanted = ui::TwipsToPixelsY(std::max(2400, std::min(lines, 50) * 32 * 9) + 1200, &b.box);
    EXPECT_EQ(b.box.height(), std::min(wanted, free.height() - (frame.height() - b.box.height()))) << lines;
    EXPECT_EQ(frame.left(), free.left() + 40) << lines;
  }
  EXPECT_LT(b.box.frameGeometry().top(), top);
  EXPECT_LE(b.text()->geometry().bottom(), b.box.height());
  ui::test::Grab(b.box, "frmBox_grown");

  // Dragged part way off the screen, typing that leaves the size moves it nowhere.
  const QPoint dragged(free.left() + 40, free.bottom() - 100);
  b.box.move(dragged);
  QTest::keyClicks(b.text(), "more");
  EXPECT_EQ(b.box.pos(), dragged);
}

TEST(frmBox, SaveAsksBeforeOverwritingAndReportsWhatHappened) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.File("listing.txt");
  Box b;
  b.box.ShowText("Diagnostics", "abc");

  // The dialog proposes the folder the window was given.
  b.box.SetSaveFolder(folder.path());
  b.prompts.ExpectSaveFile("Save As", std::nullopt);  // cancelled
  b.Click("Save");
  EXPECT_FALSE(casemodel::FileExists(path));
  EXPECT_EQ(b.prompts.Transcript().back(), "save file [\"Save As\", name \"*.txt\", folder \"" + folder.path() +
                                               "\", filter \"Text File(*.txt)|*.txt|\", 1, help 196] -> cancel");

  b.prompts.ExpectSaveFile("Save As", path).ExpectMessage("File: " + path + " saved");
  b.Click("Save");
  EXPECT_EQ(testsupport::ReadBytes(path), "\"abc\"\r\n");

  b.box.ShowText("Diagnostics", "new");
  b.prompts.ExpectSaveFile("Save As", path)
      .ExpectMessage("File: " + path + " already exists, overwrite?", ui::Answer::No);
  b.Click("Save");
  EXPECT_EQ(testsupport::ReadBytes(path), "\"abc\"\r\n");

  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  b.prompts.ExpectSaveFile("Save As", path)
      .ExpectMessage("File: " + path + " already exists, overwrite?", ui::Answer::Yes)
      .ExpectMessage("File Not Saved: " + path);
  b.Click("Save");
  EXPECT_EQ(testsupport::ReadBytes(path), "\"abc\"\r\n");
  b.prompts.Verify();
}

TEST(frmBox, CopyHelpAndClose) {
  Box b;
  b.box.ShowText("Error Messages", "one\ntwo\n");
  b.Click("Copy Table");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "one\r\ntwo\r\n");
  b.Click("Help");
  EXPECT_EQ(b.helped, std::vector<int>{196});
  // A caption the window does not handle does nothing.
  testsupport::Toolbar(b.box)->addAction("Unknown");
  b.Click("Unknown");
  EXPECT_EQ(b.helped, std::vector<int>{196});
  b.box.show();
  b.Click("Close");
  EXPECT_FALSE(b.box.isVisible());
  EXPECT_EQ(b.box.result(), QDialog::Accepted);
}

// The text window's Help under the real modal loop: the help window comes in front of
// the text window, and its links work while the text window waits.
TEST(frmBox, HelpOpensInFrontAndUsableWhileTheWindowIsModal) {
  QWidget main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ui::QtPrompts prompts(&main);
  ui::HelpFacility help(prompts);
  help.CHMFile = std::string(LIMNOVA_PROGRAM_DIR) + "/help/";
  frmBox box(
      prompts, [&help](int topic) { help.ShowHelp(topic); }, 196, &main);
  box.ShowText("Error Messages", "Segment 2: no outflow\n");

  bool ranInside = false;
  const auto inside = [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    testsupport::TriggerButton(box, "Help");
    ui::HelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->page().fileName(), "196.htm");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
    window->findChild<QTextBrowser*>("helpBrowser")->setFocus();
    const QUrl before = window->page();
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->page() != before; }));
  };
  QTimer::singleShot(0, &box, [&] {
    ranInside = true;
    inside();
    box.reject();
  });
  prompts.RunModal(box);
  EXPECT_TRUE(ranInside);
  ASSERT_NE(help.Window(), nullptr);
  EXPECT_TRUE(help.Window()->isVisible());
  help.HHClose();
}
