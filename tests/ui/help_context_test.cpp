/*
 * Tests that F1 opens the help page of the nearest help context: a focused control's own topic,
 * then its window's, a highlighted menu item's, then its menu's, else the contents page. A
 * HelpKeyFilter on the whole application passes the key to a HelpFacility whose help folder is a
 * temporary folder of stub pages named by topic. PageShown reads back the file name of the page
 * the help window shows. Each case closes the help window so that the next one starts without it.
 */
#include "ui/help_context.h"

#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "scripted_prompts.h"
#include "ui/help_facility.h"
#include "ui/help_window.h"

namespace ui {
namespace {

// A help folder with the pages these tests open, and F1 answered through it.
class HelpKeyTest : public ::testing::Test {
 protected:
  // Each stub page holds its own name, so any topic has a file to open.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* page : {"contents.htm", "3.htm", "17.htm", "20.htm", "1008.htm"}) {
      std::ofstream(QDir(root_.path()).filePath(page).toStdString()) << "<html><body>" << page << "</body></html>";
    }
    // The folder path ends in a slash.
    help_.CHMFile = (root_.path() + "/").toStdString();
    qApp->installEventFilter(&filter_);
  }

  // Empty when no help window has been opened.
  std::string PageShown() const {
    if (!help_.Window()) return {};
    return QFileInfo(help_.Window()->page().toLocalFile()).fileName().toStdString();
  }

  // Members are built in declaration order, so prompts_ exists before help_ takes it and help_
  // before filter_.
  QTemporaryDir root_;
  ScriptedPrompts prompts_;
  HelpFacility help_{prompts_};
  HelpKeyFilter filter_{help_};
};

TEST_F(HelpKeyTest, F1InAWindowOpensTheNearestTopicAroundTheFocus) {
  struct Case {
    int windowTopic;
    int boxTopic;
    const char* page;
  };
  // A control's topic wins over its window's; a topic of 0 is never set, so the third case falls
  // to contents.htm.
  const std::vector<Case> cases = {
      {3, 0, "3.htm"},         // the window's own topic
      {3, 20, "20.htm"},       // a control with a topic of its own
      {0, 0, "contents.htm"},  // nothing carries one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QWidget window;
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    if (c.windowTopic) SetHelpContext(window, c.windowTopic);
    if (c.boxTopic) SetHelpContext(*box, c.boxTopic);
    window.show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(PageShown(), c.page);
    help_.HHClose();
  }
}

TEST_F(HelpKeyTest, F1OnAHighlightedMenuItemOpensItsTopic) {
  struct Case {
    bool inSubmenu;           // the popped-up menu is Run > Read rather than Run
    const char* highlighted;  // nothing: no item highlighted
    const char* page;
  };
  // "Case File (.lvc)" is given topic 0 explicitly, so F1 falls back to its submenu's topic, 17.
  const std::vector<Case> cases = {
      {false, "&Model", "20.htm"},           // the item's own topic
      {true, "Case File (.lvc)", "17.htm"},  // an item without one: its submenu's
      {false, nullptr, "1008.htm"},          // no item: the menu's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QWidget window;
    QMenu run("&Run", &window);
    SetHelpContext(*run.menuAction(), 1008);
    SetHelpContext(*run.addAction("&Model"), 20);
    QMenu* read = run.addMenu("&Read");
    SetHelpContext(*read->menuAction(), 17);
    SetHelpContext(*read->addAction("Case File (.lvc)"), 0);
    window.show();

    QMenu* shown = c.inSubmenu ? read : &run;
    shown->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    for (QAction* action : shown->actions()) {
      if (c.highlighted && action->text() == c.highlighted) shown->setActiveAction(action);
    }
    // Confirms the highlighting took effect before F1 is pressed.
    ASSERT_EQ(shown->activeAction() != nullptr, c.highlighted != nullptr);
    QTest::keyClick(shown, Qt::Key_F1);
    EXPECT_EQ(PageShown(), c.page);
    shown->close();
    help_.HHClose();
  }
}

}  // namespace
}  // namespace ui
