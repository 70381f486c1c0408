#pragma once
// An editor window over the chain case, with scripted prompts and the help topics it
// asked for, driven the way a user drives it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "editors/windows/editor_frame.h"
#include "grab.h"
#include "locale_scope.h"
#include "scripted_prompts.h"
#include "toolbar_test.h"

namespace editortest {

struct WindowProgram {
  EditorProgram p;
  ui::ScriptedPrompts prompts;
  std::vector<int> helpTopics;
  std::string atOpening;

  std::function<void(int)> Help() {
    return [this](int topic) { helpTopics.push_back(topic); };
  }
};

// Opens Window over the case as it stands, shown and active.
template <typename Window>
std::unique_ptr<Window> OpenWindow(WindowProgram& w) {
  w.atOpening = CaseText(*w.p);
  auto window = std::make_unique<Window>(*w.p, w.prompts, w.Help());
  window->show();
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  return window;
}

template <typename T>
T* Child(QWidget& window, const QString& name) {
  T* child = window.findChild<T*>(name);
  EXPECT_TRUE(child) << name.toStdString();
  return child;
}

// A click on the toolbar button of that caption.
inline void Click(editors::EditorFrame& window, const QString& caption) { testsupport::ClickButton(window, caption); }

// The user picks entry index of a list: the list moves there and reports its activation.
inline void Choose(QComboBox& list, int index) {
  ASSERT_GE(index, 0);
  ASSERT_LT(index, list.count());
  list.setCurrentIndex(index);
  emit list.activated(index);
}

// The user replaces the text of a box by typing: focus, select all, type, then Tab.
inline void Type(QLineEdit& box, const QString& text) {
  box.setFocus(Qt::MouseFocusReason);
  box.selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(&box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(&box, text);
  }
  QTest::keyClick(&box, Qt::Key_Tab);
}

// The width a line edit draws its text in: its contents without the text margins, the
// two pixels QLineEdit keeps on either side, and one for the cursor after the text. A
// text whose advance is no wider shows whole.
inline int TextRoom(const QLineEdit& box) {
  QStyleOptionFrame option;
  option.initFrom(&box);
  option.rect = box.rect();
  option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
  const QMargins margins = box.textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

// The calibration's factors at their widest in the editors' seven digits: the smallest
// and largest it gives (e^-10 and e^10), and one with every digit after "0.000".
struct FittedValue {
  float value;
  const char* shown;  // with "." for the decimal mark
};
inline const std::vector<FittedValue>& FittedValues() {
  static const std::vector<FittedValue> values = {{4.539993e-05f, "4.539993e-05"},
                                                  {0.0008888888f, "0.0008888888"},
                                                  {0.9113445f, "0.9113445"},
                                                  {22026.47f, "22026.47"}};
  return values;
}

// Runs check(value, shown) for every fitted value under C and under German, shown being
// the text an editor's box gives it there.
template <typename Check>
void ForEachFittedText(Check check) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    const testsupport::LocaleScope scope(locale);
    for (const FittedValue& fitted : FittedValues()) {
      QString shown = fitted.shown;
      if (locale.language() == QLocale::German) shown.replace('.', ',');
      SCOPED_TRACE(shown.toStdString());
      check(fitted.value, shown);
    }
  }
}

// The box holds the text and has room to draw all of it.
inline void ExpectShownWhole(const QLineEdit& box, const QString& shown) {
  ASSERT_EQ(box.text(), shown);
  EXPECT_LE(box.fontMetrics().horizontalAdvance(shown), TextRoom(box));
}

// Grabs every page of the window's tab control, or the window alone.
inline void GrabPages(QWidget& window, const std::string& name) {
  auto* tabs = window.findChild<QTabWidget*>("SSTab1");
  if (!tabs) {
    ui::test::Grab(window, name);
    return;
  }
  const int front = tabs->currentIndex();
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    QString title = tabs->tabText(page).remove('&').replace(' ', '_');
    ui::test::Grab(window, name + "_" + title.toStdString());
  }
  tabs->setCurrentIndex(front);
}

// Toolbar captions and tool tips in order.
using testsupport::ToolbarTexts;

}  // namespace editortest
