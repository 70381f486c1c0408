// Help opened from an editor that runs in the real modal loop of the Qt prompts: the
// help window can be read, followed and is in front, while the editor keeps the rest of
// the program blocked; the help window outlives the editor.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <string>

#include "editor_fixture.h"
#include "editors/windows/frm_models.h"
#include "toolbar_test.h"
#include "ui/help_context.h"
#include "ui/help_facility.h"
#include "ui/help_window.h"
#include "ui/qt_prompts.h"

namespace {

QString PageName(const ui::HelpWindow& window) { return window.page().fileName(); }

TEST(ModalHelp, HelpFromAnEditorIsUsableWhileTheEditorStaysModal) {
  editortest::EditorProgram p;
  editortest::BuildChainCase(*p);

  // The program's main window with a box of its own, and help as main sets it up.
  QMainWindow main;
  auto* box = new QLineEdit(&main);
  main.setCentralWidget(box);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ui::QtPrompts prompts(&main);
  ui::HelpFacility help(prompts);
  help.CHMFile = std::string(LIMNOVA_PROGRAM_DIR) + "/help/";
  ui::HelpKeyFilter helpKey(help);
  qApp->installEventFilter(&helpKey);

  editors::frmModels editor(
      *p, prompts, [&help](int topic) { help.ShowHelp(topic); }, &main);
  bool ranInside = false;
  const auto inside = [&] {
    ASSERT_EQ(QApplication::activeModalWidget(), &editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    // F1 in the editor, pressed as the window system delivers it.
    QTest::keyClick(editor.windowHandle(), Qt::Key_F1);
    ui::HelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));

    // A link followed by keyboard: the first link of the page, then Return.
    window->findChild<QTextBrowser*>("helpBrowser")->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return PageName(*window) == QString("53.htm"); }));

    // The main window still takes no keys while the editor is open.
    box->setFocus();
    for (char key : {'a', 'b', 'c'}) QTest::keyClick(main.windowHandle(), key);
    EXPECT_EQ(box->text(), "");

    // The editor's own Help brings the help window back in front with its topic.
    QApplication::setActiveWindow(&editor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &editor; }));
    testsupport::TriggerButton(editor, "Help");
    EXPECT_EQ(PageName(*window), "14.htm");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
  };
  QTimer::singleShot(0, &editor, [&] {
    ranInside = true;
    inside();
    testsupport::TriggerButton(editor, "Cancel");
    // Whatever failed above, the modal loop ends.
    if (editor.isVisible()) editor.reject();
  });
  prompts.RunModal(editor);
  qApp->removeEventFilter(&helpKey);
  EXPECT_TRUE(ranInside);
  EXPECT_FALSE(editor.isVisible());
  ASSERT_NE(help.Window(), nullptr);
  EXPECT_TRUE(help.Window()->isVisible());

  // With the editor gone the main window takes keys again.
  QApplication::setActiveWindow(&main);
  box->setFocus();
  for (char key : {'a', 'b', 'c'}) QTest::keyClick(main.windowHandle(), key);
  EXPECT_EQ(box->text(), "abc");
  help.HHClose();
}

}  // namespace
