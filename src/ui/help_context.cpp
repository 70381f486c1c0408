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

const QObject* WithContext(const QObject* object) { return object && HelpContext(*object) > 0 ? object : nullptr; }

// What carries a menu's id: the menu itself, or the item that opens it.
const QObject* MenuContext(const QMenu& menu) {
  if (const QObject* carrier = WithContext(&menu)) return carrier;
  return WithContext(menu.menuAction());
}

// The highlighted item of the popped-up menu, then the menus it hangs from and the
// window of the menu bar.
const QObject* MenuCarrier(const QMenu& menu) {
  if (const QObject* item = WithContext(menu.activeAction())) return item;
  for (const QWidget* widget = &menu; widget; widget = widget->parentWidget()) {
    const auto* parentMenu = qobject_cast<const QMenu*>(widget);
    if (const QObject* carrier = parentMenu ? MenuContext(*parentMenu) : WithContext(widget)) return carrier;
  }
  return nullptr;
}

// The receiver, then its ancestors up to and including its window. A popup (a list's
// drop-down) belongs to the window it opened from.
const QObject* WindowCarrier(const QWidget& receiver) {
  for (const QWidget* widget = &receiver; widget; widget = widget->parentWidget()) {
    if (const QObject* carrier = WithContext(widget)) return carrier;
    if (widget->isWindow() && widget->windowType() != Qt::Popup) break;
  }
  return nullptr;
}

}  // namespace

void SetHelpContext(QWidget& widget, int topic) { widget.setProperty(kHelpContextProperty, topic); }

void SetHelpContext(QAction& action, int topic, const std::string& section) {
  action.setProperty(kHelpContextProperty, topic);
  action.setProperty(kHelpSectionProperty, QString::fromStdString(section));
}

int HelpContext(const QObject& object) {
  bool ok = false;
  const int topic = object.property(kHelpContextProperty).toInt(&ok);
  return ok ? topic : 0;
}

HelpRequest HelpForHelpKey(QWidget* receiver) {
  const QObject* carrier = nullptr;
  if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget())) {
    carrier = MenuCarrier(*menu);
  } else {
    if (!receiver) receiver = QApplication::focusWidget();
    if (!receiver) receiver = QApplication::activeWindow();
    if (receiver) carrier = WindowCarrier(*receiver);
  }
  if (!carrier) return {};
  return {HelpContext(*carrier), carrier->property(kHelpSectionProperty).toString().toStdString()};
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
  if (!key->isAutoRepeat()) {
    const HelpRequest request = HelpForHelpKey(widget);
    help_.ShowHelp(request.topic, request.section);
  }
  return true;
}

}  // namespace ui
