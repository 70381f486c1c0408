#pragma once
// A window's toolbar Toolbar1 as the window tests drive it: a button found, triggered or
// clicked by caption, and the captions with their tool tips in order. Qt only; for the
// window test targets.

#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline QToolBar* Toolbar(QWidget& window) {
  auto* toolbar = window.findChild<QToolBar*>("Toolbar1");
  EXPECT_TRUE(toolbar) << "no Toolbar1";
  return toolbar;
}

// The button with that caption; a test failure and nullptr when there is none.
inline QAction* ToolbarButton(QWidget& window, const QString& caption) {
  if (QToolBar* toolbar = Toolbar(window)) {
    for (QAction* action : toolbar->actions()) {
      if (action->text() == caption) return action;
    }
  }
  ADD_FAILURE() << "no toolbar button " << caption.toStdString();
  return nullptr;
}

// The button's action runs, as a shortcut or a script would run it.
inline void TriggerButton(QWidget& window, const QString& caption) {
  if (QAction* action = ToolbarButton(window, caption)) action->trigger();
}

// A mouse click on the button's widget.
inline void ClickButton(QWidget& window, const QString& caption) {
  QAction* action = ToolbarButton(window, caption);
  ASSERT_TRUE(action);
  QWidget* button = Toolbar(window)->widgetForAction(action);
  ASSERT_TRUE(button) << caption.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

// The buttons' captions and tool tips, left to right.
inline std::vector<std::pair<std::string, std::string>> ToolbarTexts(QWidget& window) {
  std::vector<std::pair<std::string, std::string>> texts;
  if (QToolBar* toolbar = Toolbar(window)) {
    for (QAction* action : toolbar->actions()) {
      texts.emplace_back(action->text().toStdString(), action->toolTip().toStdString());
    }
  }
  return texts;
}

// The captions with the tip each button's widget shows, left to right: where a window
// clears a button's tip, its action's tip would still give the caption.
inline std::vector<std::pair<std::string, std::string>> ToolbarShownTexts(QWidget& window) {
  std::vector<std::pair<std::string, std::string>> texts;
  if (QToolBar* toolbar = Toolbar(window)) {
    for (QAction* action : toolbar->actions()) {
      QWidget* button = toolbar->widgetForAction(action);
      texts.emplace_back(action->text().toStdString(), button ? button->toolTip().toStdString() : "(no button)");
    }
  }
  return texts;
}

}  // namespace testsupport
