#include "ui/help_context.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "ui/help_facility.h"

namespace ui {
namespace {

// A menu's id: its own, or that of the item that opens it.
int MenuContext(const QMenu& menu) {
  if (const int topic = HelpContext(menu); topic > 0) return topic;
  return menu.menuAction() ? HelpContext(*menu.menuAction()) : 0;
}

// The highlighted item of the popped-up menu, then the menus it hangs from and the
// window of the menu bar.
int MenuTopic(const QMenu& menu) {
  if (const QAction* item = menu.activeAction(); item && HelpContext(*item) > 0) return HelpContext(*item);
  for (const QWidget* widget = &menu; widget; widget = widget->parentWidget()) {
    const auto* parentMenu = qobject_cast<const QMenu*>(widget);
    if (const int topic = parentMenu ? MenuContext(*parentMenu) : HelpContext(*widget); topic > 0) return topic;
  }
  return 0;
}

// The receiver, then its ancestors up to and including its window. A popup (a list's
// drop-down) belongs to the window it opened from.
int WindowTopic(const QWidget& receiver) {
  for (const QWidget* widget = &receiver; widget; widget = widget->parentWidget()) {
    if (const int topic = HelpContext(*widget); topic > 0) return topic;
    if (widget->isWindow() && widget->windowType() != Qt::Popup) break;
  }
  return 0;
}

}  // namespace

void SetHelpContext(QWidget& widget, int topic) { widget.setProperty(kHelpContextProperty, topic); }

void SetHelpContext(QAction& action, int topic) { action.setProperty(kHelpContextProperty, topic); }

int HelpContext(const QObject& object) {
  bool ok = false;
  const int topic = object.property(kHelpContextProperty).toInt(&ok);
  return ok ? topic : 0;
}

int TopicForHelpKey(QWidget* receiver) {
  if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget())) return MenuTopic(*menu);
  if (!receiver) receiver = QApplication::focusWidget();
  if (!receiver) receiver = QApplication::activeWindow();
  return receiver ? WindowTopic(*receiver) : 0;
}

HelpKeyFilter::HelpKeyFilter(HelpFacility& help, QObject* parent) : QObject(parent), help_(help) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // A key press reaches the window system's window first and then its widget: answer
  // it once, at the widget.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  if (!key->isAutoRepeat()) help_.ShowHelp(TopicForHelpKey(widget));
  return true;
}

}  // namespace ui
