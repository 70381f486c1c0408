#include "ui/numeric_box_filter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include "ui/entry_tests.h"

namespace ui {

NumericBoxFilter::NumericBoxFilter(QLineEdit& box, bool nonNegative)
    : QObject(&box), box_(box), nonNegative_(nonNegative) {
  connect(&box_, &QLineEdit::textEdited, this, &NumericBoxFilter::textEdited);
  box_.installEventFilter(this);
}

void NumericBoxFilter::Check() {
  const QString text = box_.text();
  if (text.isEmpty()) return;
  if (!(nonNegative_ ? IsNonNegativeEntry(text) : IsNumericEntry(text))) box_.clear();
}

void NumericBoxFilter::textEdited() { Check(); }

bool NumericBoxFilter::eventFilter(QObject* watched, QEvent* event) {
  // A box being destroyed still sends its focus-out, when it is no longer a line edit.
  if (watched == &box_ && event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
    // A menu popping up or another window taking over leaves the box its focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      // "1e" is no number yet and would store as another one: the box keeps the focus
      // while the focus moves on inside its own window, until the exponent is
      // completed or deleted.
      const QWidget* next = QApplication::focusWidget();
      if (IsUnfinishedExponent(box_.text()) && box_.isVisible() && next && next != &box_ &&
          next->window() == box_.window()) {
        box_.setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (box_.text().isEmpty()) box_.setText(QStringLiteral("0"));
      emit boxLeft();
    }
  }
  return QObject::eventFilter(watched, event);
}

NumericBoxFilter& InstallNumericFilter(QLineEdit& box, bool nonNegative) {
  return *new NumericBoxFilter(box, nonNegative);
}

}  // namespace ui
