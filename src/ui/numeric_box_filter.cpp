#include "ui/numeric_box_filter.h"

#include <utility>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "ui/entry_tests.h"

namespace ui {

namespace {

// Marks a box whose range message is on its way.
constexpr const char* RefusalPendingProperty = "rangeRefusalPending";

// Every tab control around widget shows the page that holds it.
void BringToFront(QWidget& widget) {
  for (QWidget* page = &widget; page; page = page->parentWidget()) {
    QWidget* stack = page->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) tabs->setCurrentWidget(page);
  }
}

}  // namespace

NumericBoxFilter::NumericBoxFilter(QLineEdit& box, casemodel::FieldKind field, RangeRefusal refuse)
    : QObject(&box), box_(box), field_(field), refuse_(std::move(refuse)) {
  connect(&box_, &QLineEdit::textEdited, this, &NumericBoxFilter::textEdited);
  box_.installEventFilter(this);
}

void NumericBoxFilter::Check() {
  const QString text = box_.text();
  if (text.isEmpty()) return;
  if (!(casemodel::IsNonNegativeField(field_) ? IsNonNegativeEntry(text) : IsNumericEntry(text))) box_.clear();
}

bool NumericBoxFilter::InRange() { return RefuseOutOfRange(box_, field_, refuse_); }

void NumericBoxFilter::textEdited() { Check(); }

bool NumericBoxFilter::eventFilter(QObject* watched, QEvent* event) {
  // A box being destroyed still sends its focus-out, when it is no longer a line edit.
  if (watched == &box_ && event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
    // A menu popping up or another window taking over leaves the box its focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      // "1e" is no number yet and would store as another one, "1e39" would be stored
      // changed: the box keeps the focus while the focus moves on inside its own window.
      const QWidget* next = QApplication::focusWidget();
      if (box_.isVisible() && next && next != &box_ && next->window() == box_.window()) {
        if (!InRange()) return true;
      }
      if (box_.text().isEmpty()) box_.setText(QStringLiteral("0"));
      emit boxLeft();
    }
  }
  return QObject::eventFilter(watched, event);
}

NumericBoxFilter& InstallNumericFilter(QLineEdit& box, casemodel::FieldKind field, RangeRefusal refuse) {
  return *new NumericBoxFilter(box, field, std::move(refuse));
}

bool RefuseOutOfRange(QLineEdit& box, casemodel::FieldKind field, const RangeRefusal& refuse) {
  const bool unfinished = IsUnfinishedExponent(box.text());
  if (!unfinished && EntryFits(box.text(), field)) return true;
  BringToFront(box);
  box.setFocus(Qt::OtherFocusReason);
  // "1e" would store as 0: it is held without a word, as when the box is left.
  if (unfinished) return false;
  // The message waits for the focus change or command under way to end, so that no
  // message box opens inside a focus change, and a box left and stored in one go is
  // refused once.
  if (!box.property(RefusalPendingProperty).toBool() && refuse) {
    box.setProperty(RefusalPendingProperty, true);
    QTimer::singleShot(0, &box, [&box, field, refuse] {
      box.setProperty(RefusalPendingProperty, false);
      refuse(OutOfRangeMessage(field));
    });
  }
  return false;
}

}  // namespace ui
